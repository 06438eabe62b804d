// Box-drawing shapes of code page 437, double and single lines alike, and their ASCII.
#include "terminal/box_glyphs.h"

namespace {

// These two bounds size kLines and guard its index in box_shape, so they change only together with
// the table: 0xDA - 0xB3 + 1 gives 40 entries. One entry too many fails to compile, but one too
// few compiles and leaves the tail as kNone.
constexpr unsigned char kFirstLine = 0xB3;  // │
constexpr unsigned char kLastLine = 0xDA;   // ┌

using S = BoxShape;
// 0xB3 to 0xDA, in order.
constexpr BoxShape kLines[kLastLine - kFirstLine + 1] = {
    S::kVertical,   S::kRightTee,   S::kRightTee,   S::kRightTee,   S::kUpperRight,  // B3-B7
    S::kUpperRight, S::kRightTee,   S::kVertical,   S::kUpperRight, S::kLowerRight,  // B8-BC
    S::kLowerRight, S::kLowerRight, S::kUpperRight,                                  // BD-BF
    S::kLowerLeft,  S::kBottomTee,  S::kTopTee,     S::kLeftTee,    S::kHorizontal,  // C0-C4
    S::kCross,      S::kLeftTee,    S::kLeftTee,    S::kLowerLeft,  S::kUpperLeft,   // C5-C9
    S::kBottomTee,  S::kTopTee,     S::kLeftTee,    S::kHorizontal, S::kCross,       // CA-CE
    S::kBottomTee,                                                                   // CF
    S::kBottomTee,  S::kTopTee,     S::kTopTee,     S::kLowerLeft,  S::kLowerLeft,   // D0-D4
    S::kUpperLeft,  S::kUpperLeft,  S::kCross,      S::kCross,      S::kLowerRight,  // D5-D9
    S::kUpperLeft,                                                                   // DA
};

}  // namespace

BoxShape box_shape(unsigned char byte) {
    // The table starts at 0xB3, so 0xC4 reads entry 17, kHorizontal.
    if (byte >= kFirstLine && byte <= kLastLine) return kLines[byte - kFirstLine];
    if (byte >= 0xB0 && byte <= 0xB2) return BoxShape::kShade;   // ░ ▒ ▓
    if (byte >= 0xDB && byte <= 0xDF) return BoxShape::kBlock;   // █ ▄ ▌ ▐ ▀
    if (byte == 0xFE) return BoxShape::kBlock;                   // ■
    return BoxShape::kNone;
}

char ascii_glyph(unsigned char byte) {
    // Only kNone leaves the switch, for the plain byte tests below it. Corners, tees and the cross
    // share the default, as would a shape added to the enum later.
    switch (box_shape(byte)) {
    case BoxShape::kNone:
        break;
    case BoxShape::kVertical:
        return '|';
    case BoxShape::kHorizontal:
        return '-';
    case BoxShape::kShade:
    case BoxShape::kBlock:
        return '#';
    default:
        return '+';
    }
    // Bytes 1 to 31 and 127 fail this test and end as '?', so no control code is ever returned to
    // be drawn.
    if (byte >= 0x20 && byte < 0x7F) return static_cast<char>(byte);
    // 0 and 0xFF are blanks on the PC's screen.
    if (byte == 0 || byte == 0xFF) return ' ';
    return '?';
}
