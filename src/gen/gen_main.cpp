// scriblet-gen: the procedure file of a data file, written without the screen.
#include <csignal>

#include "gen/gen_run.h"

int main(int argc, char** argv) {
    // A file size limit is a failed write, reported and cleaned up, not the end of us.
    std::signal(SIGXFSZ, SIG_IGN);
    return gen_main(argc, argv);
}
