// How the grid looks on a real terminal, decided without curses.
#include "terminal/cell_look.h"

#include "terminal/box_glyphs.h"

namespace {

constexpr int kPcColours = 16;
constexpr int kDarkColours = 8;
constexpr int kBright = 0x08;
constexpr int kBlink = 0x80;

}  // namespace

ColourDepth colour_depth(bool has_colours, int colours) {
    if (!has_colours) return ColourDepth::kNone;
    // The count is rounded down to a depth: 256 colours give kSixteen, 8 to 15 give kEight, and
    // fewer than 8 count as monochrome.
    if (colours >= kPcColours) return ColourDepth::kSixteen;
    if (colours >= kDarkColours) return ColourDepth::kEight;
    return ColourDepth::kNone;
}

int terminal_colour(int pc_colour) {
    // Bits 1 and 3 (green and bright) stay while bits 0 and 2 change places: PC 1 becomes 4, and 6
    // becomes 3. Applying it twice gives the first number back.
    return (pc_colour & 0x0A) | ((pc_colour & 1) << 2) | ((pc_colour & 4) >> 2);
}

CellLook cell_look(unsigned char attribute, ColourDepth depth) {
    int foreground = attribute & 0x0F;
    // The top bit is masked off because it means blink, so 0x9E is foreground 14 on background 1,
    // blinking.
    int background = (attribute >> 4) & 0x07;
    CellLook look;
    look.blink = (attribute & kBlink) != 0;
    switch (depth) {
    case ColourDepth::kSixteen:
        look.foreground = terminal_colour(foreground);
        look.background = terminal_colour(background);
        break;
    case ColourDepth::kEight:
        // Only the dark colours exist: a bright foreground is bold.
        look.bold = (foreground & kBright) != 0;
        // Bold already carries the intensity bit, so it is dropped to keep the number within 0 to
        // 7: foreground 12 becomes bold 1.
        look.foreground = terminal_colour(foreground & 0x07);
        look.background = terminal_colour(background);
        break;
    // Both colours stay -1 here, which curses_attribute turns into pair 0.
    case ColourDepth::kNone:
        // As on the monochrome display: a background is reverse video, foreground 1
        // underlined, the intensity bit bold.
        if (background != 0) look.reverse = true;
        else if ((foreground & 0x07) == 1) look.underline = true;
        look.bold = (foreground & kBright) != 0;
        break;
    }
    return look;
}

GlyphForm glyph_form(unsigned char byte, bool utf8, bool line_drawing) {
    if (utf8) return GlyphForm::kUnicode;
    if (line_drawing && box_shape(byte) != BoxShape::kNone) return GlyphForm::kLineDrawing;
    return GlyphForm::kAscii;
}

CursorLook cursor_look(bool visible, CursorShape shape, bool can_shape) {
    // Shape 0 makes draw send no shape bytes while the cursor is hidden.
    if (!visible) return CursorLook{0, 0};
    bool insert = is_insert_cursor(shape);
    if (can_shape) return CursorLook{1, insert ? kBlockCursor : kUnderlineCursor};
    return CursorLook{insert ? 2 : 1, 0};
}
