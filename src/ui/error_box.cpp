// The error box: a boxed message in the middle of the screen, a bell, and any key to go
// on, after which the screen is as it was.
#include "ui/error_box.h"

#include <cstring>

#include "ui/console.h"
#include "ui/window.h"

namespace {

constexpr Attribute kBoxAttribute = 127;   // bright white on light grey
constexpr Attribute kTextAttribute = 15;   // bright white on black
constexpr Attribute kLabelAttribute = 54;  // brown on cyan
constexpr int kBoxTop = 10, kBoxBottom = 14;
constexpr int kCentre = 40;
constexpr int kNarrowest = 26;  // texts up to this length get the standard box

}  // namespace

void show_error(const char* text) {
    // A longer text would put the box and its shadow past the screen's edges.
    char shown[kErrorTextMax + 1] = "";
    if (text) std::strncpy(shown, text, kErrorTextMax);
    shown[kErrorTextMax] = '\0';

    Attribute previous = set_attribute(kTextAttribute);
    int half = static_cast<int>(std::strlen(shown)) / 2;
    bool narrow = static_cast<int>(std::strlen(shown)) <= kNarrowest;
    int left = narrow ? 25 : kCentre - 2 - half;
    int right = narrow ? 55 : kCentre + 2 + half;
    WindowHandle box = open_window(kBoxTop, left, kBoxBottom, right, kBoxAttribute, kSingleLine, kShadow);
    // Without a box there is nothing to write into that could be taken away again, but
    // the user is still told by the bell and given the key.
    if (box != -1) {
        set_cursor(12, kCentre - half);
        put_string(shown);
        set_attribute(kLabelAttribute);
        set_cursor(11, 33);
        put_string("***  ERROR  ***");
        set_cursor(13, 28);
        put_string("PRESS ANY KEY TO CONTINUE");
    }
    screen_bell();
    read_key();
    set_attribute(previous);
    if (box != -1) close_window(box);
}
