// The procedure file written beside its target and renamed over it once complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <string>

#include "files/files.h"

namespace {

// Prepared before the temporary file exists, so that a signal handler needs nothing
// but unlink to take it away again.
char pending_name[PATH_MAX];
volatile std::sig_atomic_t pending_armed = 0;

// Links followed one at a time, as open would, so that a link to a file not yet made
// still names where the file goes.
constexpr int kMaxLinks = 40;

std::string directory_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path that writing through `path` would reach: every symbolic link at its end
// followed to its final target; "" when the links go round in a loop.
std::string final_target(std::string path) {
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string link(PATH_MAX, '\0');
        ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
            errno = ENAMETOOLONG;
            return "";
        }
        link.resize(static_cast<std::size_t>(length));
        path = link[0] == '/' ? link : directory_of(path) + link;
    }
    errno = ELOOP;
    return "";
}

// An existing target is replaced only where this user could have written it in place.
bool may_replace(const std::string& path, const struct stat& info) {
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// The program has one thread, so reading the mask by setting it back is safe here.
unsigned new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~static_cast<unsigned>(mask);
}

// The rename is only durable once the directory is on disk too. Some file systems
// cannot sync a directory; the new file is in place by then, so that is no failure.
void sync_directory(const std::string& dir) {
    int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// mkostemp with every signal held back, so that a handler never sees a name that is
// half made or not yet armed.
int make_temporary(std::string& name) {
    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
        std::memcpy(pending_name, name.c_str(), name.size() + 1);
        pending_armed = 1;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return fd;
}

}  // namespace

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::create(const FileName& name) {
    abandon();
    std::string target = resolve_name(name);
    if (target.empty()) {
        errno = ENOENT;
        return false;
    }
    target = final_target(target);
    if (target.empty()) return false;
    std::string dir = directory_of(target);
    if (target.size() == dir.size()) {
        errno = EISDIR;
        return false;
    }

    struct stat info;
    unsigned mode;
    if (stat(target.c_str(), &info) == 0) {
        if (!may_replace(target, info)) return false;
        mode = info.st_mode & 0777;
    } else if (errno == ENOENT) {
        mode = new_file_mode();
    } else {
        return false;
    }

    std::string temp = dir + ".scriblet-XXXXXX";
    if (temp.size() >= sizeof pending_name) {
        errno = ENAMETOOLONG;
        return false;
    }
    int fd = make_temporary(temp);
    if (fd < 0) return false;
    fd_ = fd;
    failed_ = false;
    write_error_ = 0;
    temp_path_ = temp;
    target_path_ = target;
    target_mode_ = mode;
    // mkstemp made it private; the finished file gets the target's own bits.
    if (fchmod(fd_, static_cast<mode_t>(target_mode_)) != 0) {
        int error = errno;
        abandon();
        errno = error;
        return false;
    }
    return true;
}

bool OutputFile::write(const char* data, std::size_t size) {
    if (fd_ < 0 || failed_) return false;
    while (size > 0) {
        ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR) continue;
        // A size limit, a full disk or a write of nothing: the file cannot be completed.
        if (written <= 0) {
            failed_ = true;
            write_error_ = written < 0 ? errno : ENOSPC;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool OutputFile::commit() {
    if (fd_ < 0) return false;
    if (failed_ || fsync(fd_) != 0) {
        int error = failed_ ? write_error_ : errno;
        abandon();
        errno = error;
        return false;
    }
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 || rename(temp_path_.c_str(), target_path_.c_str()) != 0) {
        int error = errno;
        abandon();
        errno = error;
        return false;
    }
    // Disarmed only after the rename: a signal in between finds no file to remove.
    pending_armed = 0;
    temp_path_.clear();
    sync_directory(directory_of(target_path_));
    return true;
}

void OutputFile::abandon() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_path_.empty()) {
        unlink(temp_path_.c_str());
        pending_armed = 0;
    }
    temp_path_.clear();
    failed_ = false;
}

void remove_pending_output() {
    if (pending_armed) unlink(pending_name);
}
