// The reasons a file is refused, in words, and the standard descriptors kept open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/file_kind.h"
#include "files/files.h"

int file_kind_error(mode_t mode) {
    if (S_ISDIR(mode)) return EISDIR;
    if (S_ISFIFO(mode)) return kErrorFifo;
    if (S_ISSOCK(mode)) return kErrorSocket;
    return kErrorDevice;
}

const char* file_error_text(int error) {
    switch (error) {
    case kErrorFifo: return "Is a FIFO";
    case kErrorDevice: return "Is a device";
    case kErrorSocket: return "Is a socket";
    default: return std::strerror(error);
    }
}

void keep_standard_descriptors_open() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lower ones are open, so the lowest free descriptor is this one.
        int opened = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        // Without /dev/null the root folder serves: nothing can be read or written there.
        if (opened < 0) opened = open("/", O_RDONLY | O_DIRECTORY);
        if (opened != fd) std::_Exit(1);  // no way left to keep a file off it
    }
}
