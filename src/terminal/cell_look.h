// How the grid looks on a real terminal, decided without curses: the colours and video
// attributes of each PC attribute byte at each colour depth, the form each glyph takes,
// and the cursor's visibility and shape.
#pragma once

#include "ui/screen.h"

enum class ColourDepth { kNone, kEight, kSixteen };

// The depth of a terminal with this many colours (none when it has no colour at all).
ColourDepth colour_depth(bool has_colours, int colours);

// PC colours have blue in bit 0 and red in bit 2; terminal colours the other way.
int terminal_colour(int pc_colour);

// A PC attribute byte as the terminal shows it: colours in the terminal's numbering
// (none in monochrome), and the video attributes standing in for what the depth lacks.
struct CellLook {
    int foreground = -1;  // 0-15 with sixteen colours, 0-7 with eight, -1 in monochrome
    int background = -1;  // 0-7, or -1 in monochrome
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool operator==(const CellLook&) const = default;
};
CellLook cell_look(unsigned char attribute, ColourDepth depth);

// The form a cell's byte is drawn in: its Unicode glyph in a UTF-8 locale, else the
// terminal's line drawing for box characters when it has it, else an ASCII stand-in.
enum class GlyphForm { kUnicode, kLineDrawing, kAscii };
GlyphForm glyph_form(unsigned char byte, bool utf8, bool line_drawing);

// DECSCUSR shapes: the PC's underline for overwrite, a block for insert.
constexpr int kUnderlineCursor = 3;
constexpr int kBlockCursor = 1;

// edit_line swaps the scan lines for insert: start below end.
inline bool is_insert_cursor(CursorShape shape) { return shape.start > shape.end; }

// The cursor as the terminal shows it: curs_set's visibility (0 hidden, 1 normal, 2 very
// visible) and the DECSCUSR shape to send (0: none). A terminal that can shape its
// cursor gets underline or block; one that cannot shows insert as very visible.
struct CursorLook {
    int visibility = 1;
    int shape = 0;
    bool operator==(const CursorLook&) const = default;
};
CursorLook cursor_look(bool visible, CursorShape shape, bool can_shape);
