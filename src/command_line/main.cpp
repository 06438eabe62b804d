// scriblet-gen: the procedure file of a data file, written without the screen.
#include "command_line/run.h"
#include "files/files.h"
#include "guard/ending_guard.h"

int main(int argc, char** argv) {
    // Before any file is opened, so none can become standard output or error.
    keep_standard_descriptors_open();
    // Interrupted while writing: the half-written temporary file goes (the run adds
    // that hook), the procedure file that was there stays, and the process ends by
    // the signal so the caller sees why.
    install_ending_guard();
    return gen_main(argc, argv);
}
