// The interactive program on this process's terminal.
#include <clocale>

#include "driver/scriblet_main.h"
#include "files/files.h"
#include "terminal/terminal_guard.h"
#include "terminal/terminal_platform.h"

int main(int argc, char** argv) {
    // Before any file is opened, so none can become standard output or error.
    keep_standard_descriptors_open();
    // Only the character set: numbers in the procedure file never follow the locale.
    std::setlocale(LC_CTYPE, "");
    install_terminal_guard();
    TerminalPlatform platform;
    return scriblet_main(argc, argv, platform);
}
