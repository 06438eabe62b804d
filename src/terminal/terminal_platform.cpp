// The terminal platform: one key reader shared by the name prompt and the full screen,
// so keys typed during the change are kept; messages held while the screen is up.
#include "terminal/terminal_platform.h"

#include <langinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "guard/ending_guard.h"

namespace {

TerminalKind this_terminal() {
    if (!isatty(STDOUT_FILENO)) return TerminalKind{};
    return describe_terminal(std::getenv("TERM"));
}

// NO_COLOR set and not empty: no colours at all, as on a terminal without them.
bool no_colour_asked() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && *value != '\0';
}

// A terminal without colours stands for the monochrome display.
int video_mode_of(const TerminalKind& kind, bool colours) {
    return !colours || (kind.known && kind.colours < 8) ? 7 : 3;
}

bool utf8_locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

TerminalPlatform::TerminalPlatform()
    : TerminalPlatform(this_terminal(), !no_colour_asked(),
                       esc_delay_from(std::getenv("ESCDELAY"))) {}

TerminalPlatform::TerminalPlatform(const TerminalKind& kind, bool colours, int esc_delay_ms)
    : utf8_(utf8_locale()),
      keys_(STDIN_FILENO, esc_delay_ms),
      prompt_(keys_, utf8_, [this] { input_ended(); }),
      screen_(keys_, utf8_, colours, [this] { input_ended(); }) {
    prompt_.set_cursor_styles(kind.underline_cursor, kind.block_cursor, kind.usual_cursor);
    set_screen_video_mode(video_mode_of(kind, colours));
}

TerminalPlatform::~TerminalPlatform() {
    end_prompt();
    end_screen();
}

Backend* TerminalPlatform::begin_prompt() {
    std::fflush(stdout);
    if (!prompt_.begin()) return nullptr;
    return &prompt_;
}

void TerminalPlatform::end_prompt() { prompt_.end(); }

Backend* TerminalPlatform::begin_screen() {
    std::fflush(stdout);
    std::string why;
    if (!screen_.begin(why)) {
        print_error(why.c_str());
        return nullptr;
    }
    screen_up_ = true;
    return &screen_;
}

void TerminalPlatform::end_screen() {
    if (!screen_up_) return;
    screen_.end();
    screen_up_ = false;
    if (!held_errors_.empty()) {
        std::fputs(held_errors_.c_str(), stderr);
        std::fflush(stderr);
        held_errors_.clear();
    }
}

bool TerminalPlatform::print(const char* text) {
    bool written = std::fputs(text, stdout) != EOF;
    return std::fflush(stdout) == 0 && written;
}

void TerminalPlatform::print_error(const char* text) {
    // Nothing may write over the full screen.
    if (screen_up_) {
        held_errors_ += text;
        return;
    }
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void TerminalPlatform::input_ended() {
    end_prompt();
    end_screen();
    run_ending_hooks();
    print_error("scriblet: keyboard input ended\n");
    std::exit(1);
}
