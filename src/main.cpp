// The interactive program on this process's terminal.
#include <clocale>
#include <csignal>

#include "driver/platform.h"
#include "terminal/terminal_guard.h"
#include "terminal/terminal_platform.h"

int main(int argc, char** argv) {
    // Only the character set: numbers in the procedure file never follow the locale.
    std::setlocale(LC_CTYPE, "");
    // Every write is checked; a closed pipe or a full disk is an error, not a kill.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    install_terminal_guard();
    TerminalPlatform platform;
    return scriblet_main(argc, argv, platform);
}
