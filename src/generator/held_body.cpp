// Held bodies: the writer's own buffer first, then a temporary file read back in blocks.
#include "generator/held_body.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "guard/ending_guard.h"

namespace {

// A file in the system's temporary folder that no name leads to, so it goes with the
// process whatever ends it.
int unnamed_temporary_file() {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return -1;
    int fd = fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
    int error = errno;
    std::fclose(file);
    errno = error;
    return fd;
}

// The threads of the releases alive, joined when the outermost of them ends. Only the
// main thread starts and joins them.
constexpr int kReleaseSlots = 8;
bool releases_alive = false;
pthread_t release_threads[kReleaseSlots];
int release_count = 0;

void* release(void* body) {
    delete static_cast<HeldBody*>(body);
    return nullptr;
}

bool release_on_a_thread(HeldBody* body) {
    bool started = start_guarded_thread(release_threads[release_count], release, body);
    if (started) ++release_count;
    return started;
}

}  // namespace

SpillSink::~SpillSink() {
    if (fd_ >= 0) close(fd_);
}

bool SpillSink::write(const char* data, std::size_t size) {
    iovec block{const_cast<char*>(data), size};
    return write_blocks(&block, 1);
}

bool SpillSink::write_blocks(const iovec* blocks, int count) {
    if (fd_ < 0 && (fd_ = unnamed_temporary_file()) < 0) return false;
    std::size_t size = 0;
    for (int i = 0; i < count; ++i) size += blocks[i].iov_len;
    room_.take(fd_, size_ + size);
    return write_all_blocks(fd_, blocks, count, size_);
}

// Read straight into the writer's buffer, so that the bytes are copied once on their way.
bool SpillSink::copy_to(ProcedureWriter& out) const {
    std::size_t done = 0;
    while (done < size_ && !out.failed()) {
        std::size_t room = 0;
        char* at = out.room(room);
        std::size_t want = size_ - done < room ? size_ - done : room;
        ssize_t got = pread(fd_, at, want, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return false;
        }
        out.advance(static_cast<std::size_t>(got));
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool HeldBody::copy_to(ProcedureWriter& out) {
    if (!behind_.handed_over()) {
        out.write_converted(writer_.buffered());
        writer_.give_back();
        return true;
    }
    bool flushed = writer_.flush();
    if (!behind_.settle() || !flushed) return false;
    if (!spill_.copy_to(out)) out.fail(errno != 0 ? errno : EIO);
    return true;
}

HeldBodyReleases::HeldBodyReleases() : owner_(!releases_alive) { releases_alive = true; }

HeldBodyReleases::~HeldBodyReleases() {
    if (!owner_) return;
    for (int i = 0; i < release_count; ++i) pthread_join(release_threads[i], nullptr);
    release_count = 0;
    releases_alive = false;
}

void release_held_body(std::unique_ptr<HeldBody> body) {
    if (body == nullptr || !releases_alive || release_count == kReleaseSlots) return;
    // The thread owns the body once it has started.
    if (release_on_a_thread(body.get())) static_cast<void>(body.release());
}
