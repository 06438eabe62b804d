// The name prompt's line: drawn from its first row each time (carriage return, the
// text, erase below, the cursor placed), however many terminal rows it wraps over.
#include "terminal/prompt_backend.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cp437.h"
#include "terminal/box_glyphs.h"
#include "terminal/cell_look.h"
#include "terminal/terminal_guard.h"
#include "terminal/terminal_io.h"

namespace {

constexpr int kCells = kScreenRows * kScreenColumns;

int terminal_columns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kScreenColumns;
}

void append_move(std::string& out, int count, char direction) {
    if (count <= 0) return;
    out += "\x1b[" + std::to_string(count) + direction;
}

// Index just past the last cell that is not blank.
int text_end() {
    const Cell* cells = screen_cells();
    for (int i = kCells; i > 0; --i)
        if (cells[i - 1].character != ' ' && cells[i - 1].character != 0) return i;
    return 0;
}

// The cursor as an index into the line: row by row, the column counted on even past
// column 79, as the editor's column arithmetic leaves it.
int cursor_index(int text_length) {
    int row = screen_cursor_row();
    int col = screen_cursor_col();
    if (row < 0 || row >= kScreenRows || col < 0) return text_length;
    return std::min(row * kScreenColumns + col, kCells);
}

}  // namespace

bool PromptBackend::begin() {
    termios modes;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !shell_modes(modes)) return false;
    bool enter_was_translated = (modes.c_iflag & ICRNL) != 0;
    if (!enter_raw_mode(modes)) return false;
    keys_.take_typed_ahead(enter_was_translated);
    terminal_taken(modes, "\r\n");
    active_ = true;
    cursor_row_ = last_row_ = length_ = 0;
    shown_cursor_ = nullptr;
    draw_put_off_ = false;
    return true;
}

void PromptBackend::draw() {
    draw_put_off_ = false;
    int width = terminal_columns();
    int end = text_end();
    int cursor = cursor_index(end);
    int length = std::max(end, cursor);
    const Cell* cells = screen_cells();

    output_.clear();
    append_move(output_, cursor_row_, 'A');
    output_ += "\r\x1b[J";
    for (int i = 0; i < length; ++i) {
        unsigned char byte = cells[i].character;
        if (byte == 0) output_ += ' ';
        else if (utf8_) output_ += cp437_glyph(byte);
        else output_ += ascii_glyph(byte);
    }
    // A line that fills its last row exactly leaves the terminal waiting to wrap;
    // starting the next row makes every later move plain.
    if (length > 0 && length % width == 0) output_ += "\r\n";
    last_row_ = length / width;
    cursor_row_ = cursor / width;
    append_move(output_, last_row_ - cursor_row_, 'A');
    output_ += '\r';
    append_move(output_, cursor % width, 'C');
    if (!block_cursor_.empty()) {
        const std::string* style = is_insert_cursor(screen_cursor_shape()) ? &block_cursor_ : &underline_cursor_;
        if (style != shown_cursor_) output_ += *style;
        shown_cursor_ = style;
    }
    length_ = end;
    write_all(STDOUT_FILENO, output_);

    // Should a signal end the program now, the shell's prompt starts below the line.
    std::string reset;
    if (shown_cursor_ != nullptr) reset += usual_cursor_;
    append_move(reset, last_row_ - cursor_row_, 'B');
    reset += "\r\n";
    set_terminal_reset(reset.c_str());
}

void PromptBackend::end() {
    if (!active_) return;
    if (draw_put_off_) draw();
    int width = terminal_columns();
    // The cursor just past the text, for whatever the program writes next.
    std::string out;
    int end_row = length_ / width;
    append_move(out, end_row - cursor_row_, 'B');
    append_move(out, cursor_row_ - end_row, 'A');
    out += '\r';
    append_move(out, length_ % width, 'C');
    if (shown_cursor_ != nullptr) out += usual_cursor_;
    shown_cursor_ = nullptr;
    write_all(STDOUT_FILENO, out);
    terminal_given_back();
    active_ = false;
}

void PromptBackend::present() {
    // Keys already here (a paste) are taken first: the line is drawn once they are.
    if (keys_.key_waiting()) {
        draw_put_off_ = true;
        return;
    }
    draw();
}

bool PromptBackend::idle(bool key_ready) {
    // Back from a stop, the shell has written its own lines: start afresh below them.
    if (take_resume_request()) {
        cursor_row_ = last_row_ = 0;
        shown_cursor_ = nullptr;
        draw_put_off_ = true;
    }
    if (take_resize_request()) draw_put_off_ = true;
    if (!key_ready && draw_put_off_) draw();
    return true;
}

KeyCode PromptBackend::next_key() {
    int key = keys_.next_key([this](bool key_ready) { return idle(key_ready); });
    if (key < 0) input_ended_();
    return static_cast<KeyCode>(key);
}

void PromptBackend::bell() { write_all(STDOUT_FILENO, "\a"); }
