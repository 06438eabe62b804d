// The ending guard: the handler of every ending signal, and the hooks it runs.
#include "guard/ending_guard.h"

#include <signal.h>

#include <atomic>
#include <csignal>
#include <cstddef>

namespace {

// The signals whose default action ends the process and that can be caught. The
// real-time signals, SIGRTMIN to SIGRTMAX, end it too; their numbers are known only at
// run time. PIPE and XFSZ would end it as well, but are ignored instead (below).
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS, SIGFPE, SIGUSR1,
    SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGXCPU,   SIGVTALRM, SIGPROF, SIGIO, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Filled in before the count says so: a handler reads only slots already complete.
EndingHook hooks[kEndingHookSlots] = {};
std::atomic<int> hook_count{0};
static_assert(std::atomic<int>::is_always_lock_free, "handlers need lock-free counts");

void on_ending_signal(int signal_number) {
    // Every other signal is held while this runs (see guard_ending), so the hooks run
    // once and the first signal is the one the process ends by.
    run_ending_hooks();
    set_signal_handler(signal_number, SIG_DFL);
    // Sent again, then let through: the default action ends the process here.
    std::raise(signal_number);
    sigset_t this_one;
    sigemptyset(&this_one);
    sigaddset(&this_one, signal_number);
    sigprocmask(SIG_UNBLOCK, &this_one, nullptr);
}

// A signal the program was started with ignored (HUP under nohup, INT and QUIT in a
// background job) stays ignored: whoever started it asked for that. The handler runs
// on the stack of its own, so a fault from a stack overflow still cleans up.
void guard_ending(int signal_number) {
    struct sigaction action {};
    if (sigaction(signal_number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return;
    action = {};
    action.sa_handler = on_ending_signal;
    action.sa_flags = SA_ONSTACK;
    sigfillset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

// The stack the handler runs on: the program's own may be used up when SIGSEGV comes.
// Room for the hooks' few calls, and more than the system's minimum on any machine.
constexpr std::size_t kHandlerStackBytes = std::size_t{64} * 1024;
alignas(16) char handler_stack[kHandlerStackBytes];

void give_handlers_their_stack() {
    stack_t stack {};
    stack.ss_sp = handler_stack;
    stack.ss_size = sizeof handler_stack;
    stack.ss_flags = 0;
    sigaltstack(&stack, nullptr);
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
    give_handlers_their_stack();
    for (int signal_number : kEndingSignals) guard_ending(signal_number);
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) guard_ending(signal_number);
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

bool start_guarded_thread(pthread_t& thread, void* (*run)(void*), void* argument) {
    sigset_t held, previous;
    sigfillset(&held);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&held, fault);
    pthread_sigmask(SIG_SETMASK, &held, &previous);
    bool started = pthread_create(&thread, nullptr, run, argument) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return started;
}
