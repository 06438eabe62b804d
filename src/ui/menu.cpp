// Vertical menu selection: the arrow keys move the highlight, Enter chooses, Esc abandons.
#include "ui/menu.h"

#include "ui/console.h"
#include "ui/keys.h"

namespace {

// Lists the items one per row below each other, then loops on read_key, repainting just the item
// left and the item reached until Enter or Esc. The result is the index at that moment, or -1 for
// Esc and for a null or empty list.
void draw_item(const char* const* items, int index, Attribute attribute, int row, int col) {
    set_cursor(row + index, col);
    set_attribute(attribute);
    put_string(items[index]);
}

}  // namespace

int menu_select(const char* const* items, Attribute normal, Attribute highlight, int row,
                int col) {
    int count = 0;
    while (items && items[count][0] != '\0') ++count;
    if (count == 0) return -1;

    // Kept so the caller's attribute can be set again at the end, since draw_item changes it at
    // each call.
    Attribute entry = set_attribute(normal);
    for (int i = 0; i < count; ++i) draw_item(items, i, normal, row, col);
    int current = 0;
    draw_item(items, current, highlight, row, col);
    hide_cursor();

    KeyCode key;
    do {
        key = read_key();
        if (key == kKeyDown || key == kKeyUp) {
            draw_item(items, current, normal, row, col);
            // Wraps at both ends: with 3 items, Down on index 2 goes to 0 and Up on 0 goes to 2.
            if (key == kKeyDown)
                current = current == count - 1 ? 0 : current + 1;
            else
                current = current == 0 ? count - 1 : current - 1;
            draw_item(items, current, highlight, row, col);
        }
        hide_cursor();
    } while (key != kKeyEnter && key != kKeyEsc);

    set_attribute(entry);
    return key == kKeyEnter ? current : -1;
}
