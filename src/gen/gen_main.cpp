// scriblet-gen: the procedure file of a data file, written without the screen.
#include <csignal>

#include "files/files.h"
#include "gen/gen_run.h"

namespace {

// Interrupted while writing: the half-written temporary file goes, the procedure file
// that was there stays, and the process ends by the signal so the caller sees why.
void on_ending_signal(int signal_number) {
    remove_pending_output();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

}  // namespace

int main(int argc, char** argv) {
    // A file size limit or a closed pipe is a failed write, reported and cleaned up.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction action {};
        action.sa_handler = on_ending_signal;
        sigemptyset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    }
    return gen_main(argc, argv);
}
