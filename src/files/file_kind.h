// Inside the file layer: the reason a file of the wrong kind is refused.
#pragma once

#include <sys/types.h>

// EISDIR for a directory, kErrorFifo, kErrorDevice or kErrorSocket for the others.
int file_kind_error(mode_t mode);
