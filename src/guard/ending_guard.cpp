// The ending guard: the handler of every ending signal, and the hooks it runs.
#include "guard/ending_guard.h"

#include <atomic>
#include <csignal>

namespace {

// The signals that end the program by default and can be caught.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                  SIGBUS, SIGFPE,  SIGILL, SIGABRT};

// Filled in before the count says so: a handler reads only slots already complete.
EndingHook hooks[kEndingHookSlots] = {};
std::atomic<int> hook_count{0};
static_assert(std::atomic<int>::is_always_lock_free, "handlers need lock-free counts");

void on_ending_signal(int signal_number) {
    run_ending_hooks();
    // Ended by the signal itself; it is blocked until this handler returns, and then
    // the default action ends the process.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

}  // namespace

void set_signal_handler(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal_number, &action, nullptr);
}

void install_ending_guard() {
    // Every write is checked: a closed pipe or a full disk is an error, not a kill.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    for (int signal_number : kEndingSignals) set_signal_handler(signal_number, on_ending_signal);
}

bool add_ending_hook(EndingHook hook) {
    int count = hook_count.load();
    for (int i = 0; i < count; ++i)
        if (hooks[i] == hook) return true;
    if (count == kEndingHookSlots) return false;
    hooks[count] = hook;
    hook_count.store(count + 1);
    return true;
}

void run_ending_hooks() {
    int count = hook_count.load();
    for (int i = 0; i < count; ++i) hooks[i]();
}
