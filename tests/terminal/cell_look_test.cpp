// How the grid looks on a terminal of each colour depth, each glyph's form, and the
// cursor: decided without curses, so every case can be told apart here.
#include "terminal/cell_look.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "terminal/box_glyphs.h"

namespace {

using D = ColourDepth;

// Pins down the choices made before anything is drawn: colours and flags for an attribute byte,
// the colour depth, the form of a glyph and the look of the cursor. Each is a plain function from
// values to values, so the tests compare results directly and share no state. Chosen attributes
// are checked by table, then all 256 are swept at each depth for rules a table could miss.
CellLook look(int foreground, int background, bool bold = false, bool blink = false,
              bool reverse = false, bool underline = false) {
    return CellLook{foreground, background, bold, blink, reverse, underline};
}

// The low four bits of an attribute are the foreground, the next three the background, the top one
// blink. PC colours count blue as 1 and red as 4, the terminal the other way round. So 0x1F,
// bright white on blue, is 15 on 4 with sixteen colours, and 7 on 4 in bold with eight. Yellow,
// 0x0E, becomes 11, or 3 in bold.
TEST(CellLook, TheCasesThatDifferByDepth) {
    struct Case {
        unsigned char attribute;
        D depth;
        CellLook expected;
    };
    const Case cases[] = {
        // Sixteen colours: red and blue swap places, bright stays a colour of its own.
        {0x07, D::kSixteen, look(7, 0)},
        {0x1F, D::kSixteen, look(15, 4)},
        {0x0E, D::kSixteen, look(11, 0)},
        {0x4F, D::kSixteen, look(15, 1)},
        {0x70, D::kSixteen, look(0, 7)},
        {0x87, D::kSixteen, look(7, 0, false, true)},
        {0xF1, D::kSixteen, look(4, 7, false, true)},
        // Eight: a bright foreground is its dark colour in bold.
        {0x07, D::kEight, look(7, 0)},
        {0x1F, D::kEight, look(7, 4, true)},
        {0x0E, D::kEight, look(3, 0, true)},
        {0x70, D::kEight, look(0, 7)},
        {0x87, D::kEight, look(7, 0, false, true)},
        {0x08, D::kEight, look(0, 0, true)},
        // Monochrome: a background is reverse, foreground 1 underlined, intensity bold.
        {0x07, D::kNone, look(-1, -1)},
        {0x0F, D::kNone, look(-1, -1, true)},
        {0x01, D::kNone, look(-1, -1, false, false, false, true)},
        {0x09, D::kNone, look(-1, -1, true, false, false, true)},
        {0x70, D::kNone, look(-1, -1, false, false, true)},
        {0x71, D::kNone, look(-1, -1, false, false, true)},  // reverse, not underlined
        {0x17, D::kNone, look(-1, -1, false, false, true)},
        {0x87, D::kNone, look(-1, -1, false, true)},
        {0x00, D::kNone, look(-1, -1)},
    };
    for (const Case& c : cases) {
        // Widened to int, since an unsigned char would print as a character.
        SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int(c.attribute) << " depth "
                                        << static_cast<int>(c.depth));
        EXPECT_EQ(cell_look(c.attribute, c.depth), c.expected);
    }
}

// Every attribute byte maps to colours the terminal has; with colour, no two bytes
// look alike, so nothing the program tells apart runs together on the screen.
TEST(CellLook, EveryAttributeShowsWithWhatTheTerminalHas) {
    for (D depth : {D::kSixteen, D::kEight, D::kNone}) {
        // Made anew for each depth, as looks need to differ only within one. Reverse and underline
        // are left out of the tuple because the colour depths are held to using neither.
        std::set<std::tuple<int, int, bool, bool>> seen;
        for (int attribute = 0; attribute < 256; ++attribute) {
            SCOPED_TRACE(testing::Message() << "attribute " << attribute << " depth "
                                            << static_cast<int>(depth));
            CellLook l = cell_look(static_cast<unsigned char>(attribute), depth);
            EXPECT_EQ(l.blink, (attribute & 0x80) != 0);
            // Attribute 0x71 asks for both, with foreground 1 on a lit background; reverse wins.
            EXPECT_FALSE(l.reverse && l.underline);
            if (depth == D::kNone) {
                EXPECT_EQ(l.foreground, -1);
                EXPECT_EQ(l.background, -1);
                // Without colour many bytes share a look, so the checks on ranges and distinctness
                // below do not apply.
                continue;
            }
            EXPECT_FALSE(l.reverse || l.underline);
            EXPECT_GE(l.foreground, 0);
            EXPECT_LT(l.foreground, depth == D::kSixteen ? 16 : 8);
            EXPECT_GE(l.background, 0);
            EXPECT_LT(l.background, 8);
            // With sixteen colours brightness lies in the colour number, 8 to 15, so bold must
            // stay clear. With eight it is bold that carries it.
            if (depth == D::kSixteen) {
                EXPECT_FALSE(l.bold);
            }
            seen.insert({l.foreground, l.background, l.bold, l.blink});
        }
        if (depth != D::kNone) {
            // The count leaves no slack: 16 foregrounds, 8 backgrounds and 2 blink states make
            // 256, and so do 8 foregrounds with and without bold. One merged pair would give 255.
            EXPECT_EQ(seen.size(), 256u);
        }
    }
}

// The thresholds are 16 and 8: 15 colours count as eight, 2 as none. A false first argument
// overrides any number of colours.
TEST(CellLook, ColourDepthFromTheTerminalsColours) {
    EXPECT_EQ(colour_depth(true, 256), D::kSixteen);
    EXPECT_EQ(colour_depth(true, 16), D::kSixteen);
    EXPECT_EQ(colour_depth(true, 15), D::kEight);
    EXPECT_EQ(colour_depth(true, 8), D::kEight);
    EXPECT_EQ(colour_depth(true, 2), D::kNone);
    EXPECT_EQ(colour_depth(false, 256), D::kNone);
}

// UTF-8 is decided first, so 0xC9 is Unicode even where line drawing is on offer. Without UTF-8,
// line drawing serves frame, shade and block bytes, while 'A' and the accented letter 0x82 fall to
// ASCII.
TEST(GlyphForm, UnicodeElseLineDrawingForBoxesElseAscii) {
    struct Case {
        unsigned char byte;
        bool utf8, line_drawing;
        GlyphForm form;
    };
    const Case cases[] = {
        {0xC9, true, true, GlyphForm::kUnicode},      {'A', true, false, GlyphForm::kUnicode},
        {0xC9, false, true, GlyphForm::kLineDrawing}, {0xB1, false, true, GlyphForm::kLineDrawing},
        {0xDB, false, true, GlyphForm::kLineDrawing}, {'A', false, true, GlyphForm::kAscii},
        {0x82, false, true, GlyphForm::kAscii},       {0xC9, false, false, GlyphForm::kAscii},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(glyph_form(c.byte, c.utf8, c.line_drawing), c.form);
    }
    // The ASCII stand-ins of the window frame.
    EXPECT_EQ(ascii_glyph(0xC9), '+');
    EXPECT_EQ(ascii_glyph(0xCD), '-');
    EXPECT_EQ(ascii_glyph(0xBA), '|');
    EXPECT_EQ(ascii_glyph(0xB1), '#');
    EXPECT_EQ(ascii_glyph(0x82), '?');
}

// The first number of a CursorLook is the visibility curses uses: 0 hidden, 1 normal, 2 very
// visible. The second picks a shape, 0 meaning none is set. A hidden cursor gives 0 and 0 whatever
// the other arguments are.
TEST(CursorLook, ShapeWhereTheTerminalCanElseVeryVisibleForInsert) {
    const CursorShape overwrite = kNormalCursor;
    // Insert mode is told by start and end changing places.
    const CursorShape insert{overwrite.end, overwrite.start};
    EXPECT_EQ(cursor_look(false, insert, true), (CursorLook{0, 0}));
    EXPECT_EQ(cursor_look(false, overwrite, false), (CursorLook{0, 0}));
    EXPECT_EQ(cursor_look(true, overwrite, true), (CursorLook{1, kUnderlineCursor}));
    EXPECT_EQ(cursor_look(true, insert, true), (CursorLook{1, kBlockCursor}));
    EXPECT_EQ(cursor_look(true, overwrite, false), (CursorLook{1, 0}));
    // With no shapes to choose from, visibility alone has to set insert apart from overwrite.
    EXPECT_EQ(cursor_look(true, insert, false), (CursorLook{2, 0}));
}

}  // namespace
