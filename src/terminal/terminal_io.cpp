// The terminal's bytes and modes.
#include "terminal/terminal_io.h"

#include <unistd.h>

#include <cerrno>

void write_all(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        // Zero ends the loop too: length would not shrink, so it could spin forever.
        if (written <= 0) return;
        // After a short write, say 4 of 10 bytes, the next pass sends the other 6.
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

bool enter_raw_mode(termios& modes) {
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    modes.c_lflag |= ISIG;
    modes.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR | ISTRIP));
    // With these two, a blocking read waits for one byte, with no time limit.
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0;
}
