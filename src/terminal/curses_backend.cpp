// The full-screen backend over curses: only the cells that changed since the last
// present are sent, colours through the terminal's 16 (or 8 and bold, or none), code
// page 437 through its Unicode glyphs or, without a UTF-8 locale, line drawing.
#include "terminal/curses_backend.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <termcap.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cp437.h"
#include "terminal/box_glyphs.h"
#include "terminal/cell_look.h"
#include "terminal/terminal_guard.h"
#include "terminal/terminal_io.h"
#include "terminal/too_small_notice.h"

namespace {

constexpr int kCells = kScreenRows * kScreenColumns;
constexpr int kTerminalColours = 16;
constexpr int kTerminalBackgrounds = 8;
constexpr char kUsualCursor[] = "\x1b[0 q";

// A capability's text, or nullptr when the terminal has none.
const char* capability(const char* name) {
    char* text = tigetstr(name);
    if (text == nullptr || text == reinterpret_cast<char*>(-1) || *text == '\0') return nullptr;
    return text;
}

// Delay padding ("$<5>") means nothing to a terminal emulator and is left out of the
// bytes a handler writes.
void append_unpadded(std::string& out, const char* text) {
    if (text == nullptr) return;
    for (const char* at = text; *at != '\0'; ++at) {
        if (at[0] == '$' && at[1] == '<') {
            const char* close = std::strchr(at, '>');
            if (close != nullptr) {
                at = close;
                continue;
            }
        }
        out += *at;
    }
}

// The code point of a glyph of the table.
wchar_t wide_glyph(unsigned char byte) {
    const char* glyph = cp437_glyph(byte);
    unsigned code = ' ';
    decode_utf8(reinterpret_cast<const unsigned char*>(glyph), std::strlen(glyph), code);
    return static_cast<wchar_t>(code);
}

chtype acs_glyph(BoxShape shape) {
    switch (shape) {
    case BoxShape::kVertical: return ACS_VLINE;
    case BoxShape::kHorizontal: return ACS_HLINE;
    case BoxShape::kUpperLeft: return ACS_ULCORNER;
    case BoxShape::kUpperRight: return ACS_URCORNER;
    case BoxShape::kLowerLeft: return ACS_LLCORNER;
    case BoxShape::kLowerRight: return ACS_LRCORNER;
    case BoxShape::kLeftTee: return ACS_LTEE;
    case BoxShape::kRightTee: return ACS_RTEE;
    case BoxShape::kTopTee: return ACS_TTEE;
    case BoxShape::kBottomTee: return ACS_BTEE;
    case BoxShape::kCross: return ACS_PLUS;
    case BoxShape::kShade: return ACS_CKBOARD;
    case BoxShape::kBlock: return ACS_BLOCK;
    case BoxShape::kNone: break;
    }
    return ' ';
}

}  // namespace

TerminalKind describe_terminal(const char* term) {
    TerminalKind kind;
    if (term == nullptr || *term == '\0') return kind;
    if (tgetent(nullptr, term) != 1) return kind;
    kind.known = true;
    kind.addressable = tgetstr("cm", nullptr) != nullptr;
    kind.colours = tgetnum("Co");
    if (const char* style = capability("Ss")) {
        if (const char* bytes = tiparm(style, kUnderlineCursor)) kind.underline_cursor = bytes;
        if (const char* bytes = tiparm(style, kBlockCursor)) kind.block_cursor = bytes;
        const char* usual = capability("Se");
        kind.usual_cursor = usual != nullptr ? usual : kUsualCursor;
    }
    return kind;
}

struct CursesBackend::State {
    SCREEN* screen = nullptr;
    bool active = false;
    ColourDepth depth = ColourDepth::kNone;
    short pair_of[kTerminalBackgrounds][kTerminalColours] = {};  // 0: not made yet
    short next_pair = 1;
    bool line_drawing = false;  // the terminal has its own line-drawing set
    bool alternate_screen = false;  // leaving it gives the shell's screen back
    wchar_t wide[256] = {};
    // The bytes that shape the cursor and put back the terminal's own; empty when the
    // terminal cannot shape it.
    std::string underline_cursor;
    std::string block_cursor;
    std::string usual_cursor;
    Cell shown[kCells];
    bool repaint_all = true;
    bool put_off = false;
    bool too_small = false;
    int shown_visibility = -1;  // the last curs_set value; -1 unknown
    int shown_shape = -1;       // the last DECSCUSR shape; -1 unknown
};

CursesBackend::CursesBackend(KeyReader& keys, bool utf8, bool colours,
                             std::function<void()> input_ended)
    : keys_(keys), utf8_(utf8), colours_(colours), input_ended_(std::move(input_ended)),
      state_(new State) {}

CursesBackend::~CursesBackend() { end(); }

namespace {

// The pair for a terminal foreground and background, made on first use: few
// attributes are ever shown, so even a terminal with few pairs has enough.
short colour_pair(CursesBackend::State& state, int foreground, int background) {
    short& pair = state.pair_of[background][foreground];
    if (pair == 0 && state.next_pair < COLOR_PAIRS) {
        pair = state.next_pair++;
        init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
    }
    return pair;
}

// The curses attributes and colour pair that show a PC attribute byte.
void curses_attribute(CursesBackend::State& state, unsigned char attribute, attr_t& attrs,
                      short& pair) {
    CellLook look = cell_look(attribute, state.depth);
    attrs = A_NORMAL;
    if (look.bold) attrs |= A_BOLD;
    if (look.blink) attrs |= A_BLINK;
    if (look.reverse) attrs |= A_REVERSE;
    if (look.underline) attrs |= A_UNDERLINE;
    pair = look.foreground < 0 ? 0 : colour_pair(state, look.foreground, look.background);
}

void draw_cell(CursesBackend::State& state, bool utf8, int row, int col, Cell cell) {
    attr_t attrs;
    short pair;
    curses_attribute(state, cell.attribute, attrs, pair);
    GlyphForm form = glyph_form(cell.character, utf8, state.line_drawing);
    if (form == GlyphForm::kUnicode) {
        wchar_t text[2] = {state.wide[cell.character], L'\0'};
        cchar_t wide{};
        setcchar(&wide, text, attrs, pair, nullptr);
        mvadd_wch(row, col, &wide);
        return;
    }
    chtype glyph = form == GlyphForm::kLineDrawing
                       ? acs_glyph(box_shape(cell.character))
                       : static_cast<chtype>(static_cast<unsigned char>(ascii_glyph(cell.character)));
    mvaddch(row, col, glyph | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
}

void draw_too_small_notice() {
    erase();
    int row = 0;
    for (const std::string& line : too_small_notice(COLS, LINES)) mvaddstr(row++, 0, line.c_str());
}

}  // namespace

namespace {

// Why the full screen cannot start on this terminal, or "" when it can.
std::string why_no_full_screen(const char* term, const TerminalKind& kind) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return "scriblet: the full screen needs a terminal on standard input and output\n";
    if (term == nullptr || *term == '\0')
        return "scriblet: TERM is not set, so the full screen cannot start; set it to the "
               "terminal's type (for example TERM=xterm-256color)\n";
    if (!kind.known)
        return std::string("scriblet: the terminal type \"") + term +
               "\" (TERM) is not known here, so the full screen cannot start\n";
    if (!kind.addressable)
        return std::string("scriblet: the terminal type \"") + term +
               "\" cannot place the cursor, so the full screen cannot start; scriblet-gen "
               "writes the procedure file without a screen\n";
    return "";
}

// curses on this terminal, told to leave the keys, the line ends and the scrolling to us.
SCREEN* start_curses(const char* term) {
    SCREEN* screen = newterm(term, stdout, stdin);
    if (screen == nullptr) return nullptr;
    set_term(screen);
    noecho();
    cbreak();
    nonl();
    intrflush(stdscr, FALSE);
    // Keys are read here, not by curses: it must never hold back output for them.
    typeahead(-1);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    return screen;
}

// What the terminal can show: its colours (none started unless wanted), its line
// drawing, the glyph of every byte, the bytes that shape the cursor.
void learn_terminal(CursesBackend::State& state, const TerminalKind& kind, bool colours) {
    bool coloured = colours && has_colors() && start_color() == OK;
    state.depth = colour_depth(coloured, coloured ? COLORS : 0);
    state.line_drawing = capability("acsc") != nullptr;
    state.alternate_screen = capability("rmcup") != nullptr;
    for (int byte = 0; byte < 256; ++byte) state.wide[byte] = wide_glyph(static_cast<unsigned char>(byte));
    state.underline_cursor = kind.underline_cursor;
    state.block_cursor = kind.block_cursor;
    state.usual_cursor = kind.usual_cursor;
}

// What a handler writes to leave the full screen: plain attributes, the usual cursor,
// the shell's screen back (or, without an alternate screen, a clean one).
std::string leaving_bytes(const CursesBackend::State& state) {
    std::string reset;
    append_unpadded(reset, capability("sgr0"));
    append_unpadded(reset, capability("cnorm"));
    reset += state.usual_cursor;
    append_unpadded(reset, capability(capability("rmcup") != nullptr ? "rmcup" : "clear"));
    return reset;
}

// Without an alternate screen the shell goes on on the program's screen, which curses
// leaves standing with the cursor at its foot: the terminal is cleared, as the program
// clears the grid at its end, and the cursor put where the program put it (at the
// home corner when it was off the grid).
std::string program_screen_left() {
    std::string bytes;
    append_unpadded(bytes, capability("clear"));
    const char* place = capability("cup");
    if (place != nullptr && screen_cursor_visible())
        append_unpadded(bytes, tiparm(place, screen_cursor_row(), screen_cursor_col()));
    return bytes;
}

}  // namespace

bool CursesBackend::begin(std::string& why) {
    State& state = *state_;
    if (state.active) return true;
    const char* term = std::getenv("TERM");
    TerminalKind kind = describe_terminal(term);
    why = why_no_full_screen(term, kind);
    if (!why.empty()) return false;
    termios modes;
    if (!shell_modes(modes)) {
        why = "scriblet: the terminal's modes cannot be read, so the full screen cannot start\n";
        return false;
    }
    bool enter_was_translated = (modes.c_iflag & ICRNL) != 0;
    state.screen = start_curses(term);
    if (state.screen == nullptr) {
        why = std::string("scriblet: the full screen cannot start on the terminal \"") + term + "\"\n";
        return false;
    }

    // Over what curses has set: the modes every key is read in.
    tcgetattr(STDIN_FILENO, &modes);
    enter_raw_mode(modes);
    keys_.take_typed_ahead(enter_was_translated);
    def_prog_mode();

    learn_terminal(state, kind, colours_);
    terminal_taken(modes, leaving_bytes(state).c_str());

    state.active = true;
    state.repaint_all = true;
    state.put_off = false;
    state.shown_visibility = -1;
    state.shown_shape = -1;
    state.too_small = LINES < kScreenRows || COLS < kScreenColumns;
    return true;
}

void CursesBackend::end() {
    State& state = *state_;
    if (!state.active) return;
    state.active = false;
    endwin();
    std::string after = state.usual_cursor;
    if (!state.alternate_screen) after += program_screen_left();
    if (!after.empty()) write_all(STDOUT_FILENO, after);
    terminal_given_back();
    delscreen(state.screen);
    state.screen = nullptr;
}

void CursesBackend::draw() {
    State& state = *state_;
    state.put_off = false;
    if (state.too_small) {
        draw_too_small_notice();
        curs_set(0);
        state.shown_visibility = 0;
        refresh();
        return;
    }
    if (state.repaint_all) erase();
    const Cell* cells = screen_cells();
    for (int i = 0; i < kCells; ++i) {
        if (!state.repaint_all && cells[i] == state.shown[i]) continue;
        draw_cell(state, utf8_, i / kScreenColumns, i % kScreenColumns, cells[i]);
        state.shown[i] = cells[i];
    }
    state.repaint_all = false;

    // The cursor last, hidden when the program has put it off the grid.
    bool visible = screen_cursor_visible();
    CursorLook look = cursor_look(visible, screen_cursor_shape(), !state.usual_cursor.empty());
    if (visible) move(screen_cursor_row(), screen_cursor_col());
    if (look.visibility != state.shown_visibility) {
        // A terminal without a "very visible" cursor still shows one.
        if (curs_set(look.visibility) == ERR && look.visibility == 2) curs_set(1);
        state.shown_visibility = look.visibility;
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (look.shape != 0 && look.shape != state.shown_shape) {
        write_all(STDOUT_FILENO, look.shape == kBlockCursor ? state.block_cursor : state.underline_cursor);
        state.shown_shape = look.shape;
    }
}

void CursesBackend::present() {
    if (!state_->active) return;
    // Keys already here (a paste, typing ahead) are taken before the screen is sent.
    if (keys_.key_waiting()) {
        state_->put_off = true;
        return;
    }
    draw();
}

bool CursesBackend::idle(bool key_ready) {
    State& state = *state_;
    bool resized = take_resize_request();
    if (take_resume_request()) {
        // Back from a stop: curses leaves and re-enters, restoring the program's modes
        // and the alternate screen, and everything is sent again.
        endwin();
        refresh();
        state.shown_visibility = -1;
        state.shown_shape = -1;
        state.repaint_all = true;
        state.put_off = true;
        resized = true;
    }
    if (resized) {
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
            resizeterm(size.ws_row, size.ws_col);
        state.too_small = LINES < kScreenRows || COLS < kScreenColumns;
        clearok(curscr, TRUE);
        state.repaint_all = true;
        state.put_off = true;
    }
    if (state.put_off && !key_ready) draw();
    // Keys wait while the grid cannot be seen.
    return !state.too_small;
}

KeyCode CursesBackend::next_key() {
    int key = keys_.next_key([this](bool key_ready) { return idle(key_ready); });
    if (key < 0) input_ended_();
    return static_cast<KeyCode>(key);
}

void CursesBackend::bell() {
    if (state_->active) beep();
}
