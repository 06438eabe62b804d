// scriblet-gen: the procedure file of a data file, written without the screen.
#include "gen/gen_run.h"

int main(int argc, char** argv) { return gen_main(argc, argv); }
