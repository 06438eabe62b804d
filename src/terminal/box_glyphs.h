// Box lines and shades of code page 437 for terminals that cannot show their Unicode
// forms: the shape each byte draws, and a plain ASCII stand-in.
#pragma once

enum class BoxShape {
    kNone,  // not a line-drawing character
    kVertical,
    kHorizontal,
    kUpperLeft,
    kUpperRight,
    kLowerLeft,
    kLowerRight,
    kLeftTee,  // a vertical line with a branch to the right
    kRightTee,
    kTopTee,   // a horizontal line with a branch down
    kBottomTee,
    kCross,
    kShade,
    kBlock,
};

BoxShape box_shape(unsigned char byte);

// ASCII for every byte: itself when printable, + - | # for lines and shades, a blank
// for the blanks, '?' for anything else.
char ascii_glyph(unsigned char byte);
