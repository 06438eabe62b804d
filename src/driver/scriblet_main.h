// The interactive program from its arguments to its exit status.
#pragma once

#include "ui/platform.h"

int scriblet_main(int argc, char** argv, Platform& platform);
