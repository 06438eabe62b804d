// The terminal put back on every way out: the normal end, exit, and every signal
// that ends or stops the program. The handlers only write prepared bytes and call
// tcsetattr: nothing that allocates or takes a lock.
#include "terminal/terminal_guard.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "guard/ending_guard.h"
#include "terminal/terminal_io.h"

namespace {

constexpr int kResetCapacity = 512;

termios saved_shell_modes;
bool have_shell_modes = false;
termios saved_program_modes;

// Two slots, so a handler never reads a reset string half rewritten.
char reset_slots[2][kResetCapacity];
std::atomic<int> reset_slot{0};

// The terminal is held by a backend (line or screen), and its modes are the program's.
std::atomic<bool> terminal_held{false};
std::atomic<bool> terminal_changed{false};

volatile std::sig_atomic_t resize_requested = 0;
volatile std::sig_atomic_t resume_requested = 0;

static_assert(std::atomic<bool>::is_always_lock_free, "handlers need lock-free flags");
static_assert(std::atomic<int>::is_always_lock_free, "handlers need lock-free flags");

void on_continue(int) {
    int saved_errno = errno;
    if (terminal_held.load() && !terminal_changed.load()) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_program_modes);
        terminal_changed.store(true);
    }
    resume_requested = 1;
    errno = saved_errno;
}

void on_stop(int) {
    int saved_errno = errno;
    restore_terminal();
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    std::raise(SIGTSTP);
    // Stopped here until continued; SIGCONT's handler puts the modes back.
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    set_signal_handler(SIGTSTP, on_stop);
    errno = saved_errno;
}

void on_resize(int) { resize_requested = 1; }

void restore_at_exit() { restore_terminal(); }

}  // namespace

void install_terminal_guard() {
    have_shell_modes = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_shell_modes) == 0;
    install_ending_guard();
    add_ending_hook(restore_terminal);
    set_signal_handler(SIGTSTP, on_stop);
    set_signal_handler(SIGCONT, on_continue);
    set_signal_handler(SIGWINCH, on_resize);
    std::atexit(restore_at_exit);
}

bool shell_modes(termios& modes) {
    if (!have_shell_modes) return false;
    modes = saved_shell_modes;
    return true;
}

void set_terminal_reset(const char* reset) {
    int next = 1 - reset_slot.load();
    std::strncpy(reset_slots[next], reset, kResetCapacity - 1);
    reset_slots[next][kResetCapacity - 1] = '\0';
    reset_slot.store(next);
}

void terminal_taken(const termios& program_modes, const char* reset) {
    set_terminal_reset(reset);
    saved_program_modes = program_modes;
    terminal_changed.store(true);
    terminal_held.store(true);
}

void terminal_given_back() {
    terminal_held.store(false);
    if (terminal_changed.exchange(false) && have_shell_modes)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_shell_modes);
}

void restore_terminal() {
    if (!terminal_changed.exchange(false)) return;
    int saved_errno = errno;
    const char* reset = reset_slots[reset_slot.load()];
    write_all(STDOUT_FILENO, reset, std::strlen(reset));
    if (have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &saved_shell_modes);
    errno = saved_errno;
}

bool take_resize_request() {
    if (!resize_requested) return false;
    resize_requested = 0;
    return true;
}

bool take_resume_request() {
    if (!resume_requested) return false;
    resume_requested = 0;
    return true;
}
