// The scripted backend for tests and fuzz targets.
#include "script_backend.h"

#include <cstdio>
#include <deque>
#include <utility>

#include "cp437.h"
#include "ui/console.h"
#include "ui/window.h"

namespace {

// Stands in for a terminal: script_keys and script_text queue keys, next_key hands them out from
// the front, and bells, presents and cursor shapes are recorded for tests to read back. The free
// functions share one object, so ui_reset has to run between tests or keys, counts and the hook
// carry over. The row and dump functions read the screen grid itself, not this object.
class ScriptBackend final : public Backend {
public:
    void present() override { ++presents; }
    KeyCode next_key() override {
        // The shape is recorded and the hook run before the empty test, so a read that throws is
        // counted in shapes too, and a hook may still queue the key about to be taken.
        shapes.push_back(screen_cursor_shape());
        if (hook) hook();
        if (keys.empty()) throw ScriptExhausted{};
        KeyCode key = keys.front();
        keys.pop_front();
        return key;
    }
    void bell() override { ++bells; }

    std::deque<KeyCode> keys;
    int bells = 0;
    int presents = 0;
    std::function<void()> hook;
    std::vector<CursorShape> shapes;
};

ScriptBackend script;

}  // namespace

Backend& script_backend() { return script; }

void ui_reset() {
    window_reset();
    screen_reset();
    console_reset();
    // Assigning a new value clears keys, counts, hook and shapes at once, while the object's
    // address stays the same.
    script = ScriptBackend{};
    set_backend(&script);
}

void script_keys(std::initializer_list<KeyCode> keys) {
    script.keys.insert(script.keys.end(), keys.begin(), keys.end());
}

void script_text(std::string_view text) {
    // Without the cast a byte such as 0x82 would be negative where char is signed.
    for (char c : text) script.keys.push_back(static_cast<unsigned char>(c));
}

int keys_left() { return static_cast<int>(script.keys.size()); }
int bell_count() { return script.bells; }
int present_count() { return script.presents; }
void script_on_key(std::function<void()> hook) { script.hook = std::move(hook); }
const std::vector<CursorShape>& shapes_at_keys() { return script.shapes; }

std::string row_text(int row) {
    std::string text;
    for (int col = 0; col < kScreenColumns; ++col)
        text += static_cast<char>(screen_cell(row, col).character);
    return text;
}

Attribute attr_at(int row, int col) { return screen_cell(row, col).attribute; }

std::string screen_dump() {
    std::string dump;
    for (int row = 0; row < kScreenRows; ++row) dump += cp437_to_utf8(row_text(row)) + "\n";
    dump += "\n";
    char hex[3];
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenColumns; ++col) {
            std::snprintf(hex, sizeof hex, "%02x", attr_at(row, col));
            dump += hex;
        }
        dump += "\n";
    }
    char cursor[64];
    CursorShape shape = screen_cursor_shape();
    std::snprintf(cursor, sizeof cursor, "cursor %d %d shape %d %d\n", screen_cursor_row(),
                  screen_cursor_col(), shape.start, shape.end);
    return dump + cursor;
}
