// The procedure file written beside its target and renamed over it once complete, every
// step by a descriptor of the target's folder.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "files/file_kind.h"
#include "files/files.h"
#include "guard/ending_guard.h"

namespace {

// Prepared before the temporary file exists, so that a signal handler needs nothing
// but unlinkat to take it away again.
char pending_name[NAME_MAX + 1];
volatile std::sig_atomic_t pending_folder = -1;
volatile std::sig_atomic_t pending_armed = 0;

// As many links as the system follows in one name.
constexpr int kMaxLinks = 40;

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Where a name leads: the folder (a descriptor) and the last part's name in it, which
// is no symbolic link (or does not exist yet).
struct Place {
    int folder = -1;
    std::string name;
};

// The parts of a path, last first, so the next one to walk is at the back. A trailing
// separator asks for a folder: it walks into the last part as ".".
void push_parts(const std::string& path, std::vector<std::string>& parts) {
    std::vector<std::string> in_order;
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        if (end > at) in_order.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    if (!path.empty() && path.back() == '/') in_order.push_back(".");
    for (auto part = in_order.rbegin(); part != in_order.rend(); ++part) parts.push_back(*part);
}

// The system protects links in a folder that everyone may write and only owners may
// delete from: there a link is followed only when it belongs to the folder's owner or
// to whoever follows it. The same rule here, whatever the system's own setting says.
bool may_follow(int folder, const struct stat& link) {
    struct stat info;
    if (fstat(folder, &info) != 0) return false;
    bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == info.st_uid || link.st_uid == geteuid();
}

// The folder a walk stands in becomes next (a descriptor, or -1 with errno). 0 or errno.
int move_to(int& folder, int next) {
    if (next < 0) return errno;
    close(folder);
    folder = next;
    return 0;
}

// One symbolic link met on the walk: its target's parts go in front of the rest, and
// an absolute one starts again from the root. 0 or errno.
int follow_link(int& folder, const std::string& name, const struct stat& link, int links,
                std::vector<std::string>& parts) {
    if (!may_follow(folder, link)) return EACCES;
    if (links > kMaxLinks) return ELOOP;
    std::string target(PATH_MAX, '\0');
    ssize_t length = readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0) return errno;
    if (length == 0) return ENOENT;
    if (static_cast<std::size_t>(length) >= target.size()) return ENAMETOOLONG;
    target.resize(static_cast<std::size_t>(length));
    push_parts(target, parts);
    return target[0] == '/' ? move_to(folder, open("/", kFolderFlags)) : 0;
}

// Walks the path part by part as open would, following each symbolic link itself so
// that the rule above holds for every one. false with errno on failure.
bool find_place(const std::string& path, Place& place) {
    std::vector<std::string> parts;
    push_parts(path, parts);
    if (parts.empty()) {
        errno = ENOENT;
        return false;
    }
    int folder = open(path[0] == '/' ? "/" : ".", kFolderFlags);
    if (folder < 0) return false;
    int links = 0;
    int error = 0;
    while (error == 0 && !parts.empty()) {
        std::string part = parts.back();
        parts.pop_back();
        bool last = parts.empty();
        struct stat info;
        if (fstatat(folder, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            error = errno;
            // A file not made yet is created there; a missing folder stops the walk.
            if (error == ENOENT && last) {
                error = 0;
                place.name = part;
            }
        } else if (S_ISLNK(info.st_mode)) {
            error = follow_link(folder, part, info, ++links, parts);
        } else if (last) {
            if (S_ISDIR(info.st_mode)) error = EISDIR;
            else place.name = part;
        } else if (!S_ISDIR(info.st_mode)) {
            error = ENOTDIR;
        } else {
            error = move_to(folder, openat(folder, part.c_str(), kFolderFlags | O_NOFOLLOW));
        }
    }
    if (error != 0) {
        close(folder);
        errno = error;
        return false;
    }
    // The folder is read as well, where it may be, so that it can be synced.
    int readable = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable >= 0) move_to(folder, readable);
    place.folder = folder;
    return true;
}

// An existing target is replaced only where this user could have written it in place;
// then opened is the descriptor that showed it.
int replace_error(int folder, const std::string& name, const struct stat& info, int& opened) {
    if (!S_ISREG(info.st_mode)) return file_kind_error(info.st_mode);
    opened = openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    return opened < 0 ? errno : 0;
}

// The replaced file's cached pages would be freed by the rename, on the way of the
// commit; they are of no more use once its replacement is being written, so a thread
// of its own drops them meanwhile. Its bytes stay as they are, the file in place until
// the rename: only a hint, whose result is not looked at.
void* drop_cached_pages(void* fd) {
    int replaced = static_cast<int>(reinterpret_cast<std::intptr_t>(fd));
    posix_fadvise(replaced, 0, 0, POSIX_FADV_DONTNEED);
    close(replaced);
    return nullptr;
}

// No other thread runs while a file is created (a generation's threads all end with
// the write before), so reading the mask by setting it back is safe here.
unsigned new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~static_cast<unsigned>(mask);
}

// A name no other file in the folder has: random letters after the program's prefix.
std::string temporary_name() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[8];
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // Early in boot: the clock and the process still make a name unlikely to be taken.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        unsigned long mixed = static_cast<unsigned long>(now.tv_nsec) ^
                              (static_cast<unsigned long>(getpid()) << 20) ^ static_cast<unsigned long>(now.tv_sec);
        for (unsigned char& byte : random) {
            byte = static_cast<unsigned char>(mixed);
            mixed = mixed * 6364136223846793005UL + 1442695040888963407UL;
        }
    }
    std::string name = ".scriblet-";
    for (unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
    return name;
}

// The temporary file, created with every signal held back, so that a handler never
// sees a name that is half made or not yet armed.
int make_temporary(int folder, std::string& name) {
    constexpr int kTries = 100;
    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    int fd = -1;
    for (int i = 0; i < kTries && fd < 0; ++i) {
        name = temporary_name();
        fd = openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd >= 0) {
        std::memcpy(pending_name, name.c_str(), name.size() + 1);
        pending_folder = folder;
        pending_armed = 1;
    }
    int error = errno;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return fd;
}

// Keeps errno across a clean-up.
template <typename Step>
bool fail_after(Step step) {
    int error = errno;
    step();
    errno = error;
    return false;
}

}  // namespace

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::create(const FileName& name) {
    abandon();
    target_path_ = resolve_name(name);
    Place place;
    if (!find_place(target_path_, place)) return false;
    folder_ = place.folder;
    target_name_ = place.name;

    struct stat info;
    int replaced = -1;
    if (fstatat(folder_, target_name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        int error = replace_error(folder_, target_name_, info, replaced);
        if (error != 0) {
            abandon();
            errno = error;
            return false;
        }
        target_mode_ = info.st_mode & 0777;
    } else if (errno == ENOENT) {
        target_mode_ = new_file_mode();
    } else {
        return fail_after([this] { abandon(); });
    }

    fd_ = make_temporary(folder_, temp_name_);
    if (fd_ < 0) {
        if (replaced >= 0) close(replaced);
        temp_name_.clear();
        return fail_after([this] { abandon(); });
    }
    if (replaced >= 0) {
        dropping_ = start_guarded_thread(dropper_, drop_cached_pages, reinterpret_cast<void*>(std::intptr_t{replaced}));
        if (!dropping_) close(replaced);
    }
    failed_ = false;
    write_error_ = 0;
    written_ = 0;
    writeback_from_ = 0;
    room_.reset();
    // Made private; the finished file gets the target's own bits.
    if (fchmod(fd_, static_cast<mode_t>(target_mode_)) != 0) return fail_after([this] { abandon(); });
    return true;
}

bool OutputFile::write(const char* data, std::size_t size) {
    iovec block{const_cast<char*>(data), size};
    return write_blocks(&block, 1);
}

bool write_all_blocks(int fd, const iovec* blocks, int count, std::size_t& written) {
    constexpr int kMost = 16;
    iovec left[kMost];
    while (count > 0) {
        int taken = std::min(count, kMost);
        std::copy(blocks, blocks + taken, left);
        blocks += taken;
        count -= taken;
        iovec* at = left;
        for (;;) {
            while (taken > 0 && at->iov_len == 0) {
                ++at;
                --taken;
            }
            if (taken == 0) break;
            ssize_t made = ::writev(fd, at, taken);
            if (made < 0 && errno == EINTR) continue;
            if (made <= 0) {
                if (made == 0) errno = ENOSPC;
                return false;
            }
            written += static_cast<std::size_t>(made);
            // Past the runs written whole, into the one written in part.
            for (auto done = static_cast<std::size_t>(made); done > 0;) {
                std::size_t part = std::min(done, at->iov_len);
                at->iov_base = static_cast<char*>(at->iov_base) + part;
                at->iov_len -= part;
                done -= part;
                if (at->iov_len == 0) {
                    ++at;
                    --taken;
                }
            }
        }
    }
    return true;
}

bool OutputFile::write_blocks(const iovec* blocks, int count) {
    if (fd_ < 0 || failed_) {
        errno = failed_ ? write_error_ : EBADF;
        return false;
    }
    std::size_t size = 0;
    for (int i = 0; i < count; ++i) size += blocks[i].iov_len;
    room_.take(fd_, written_ + size);
    // A size limit, a full disk or a write of nothing: the file cannot be completed.
    if (!write_all_blocks(fd_, blocks, count, written_)) {
        failed_ = true;
        write_error_ = errno;
        return false;
    }
    start_writeback();
    return true;
}

void RoomAhead::take(int fd, std::size_t end) {
    constexpr std::size_t kStepBytes = std::size_t{16} << 20;
    if (refused_ || end <= taken_) return;
    std::size_t want = std::max(kStepBytes, end - taken_);
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(taken_), static_cast<off_t>(want)) == 0)
        taken_ += want;
    else
        refused_ = true;
}

// Starting a writeback waits on the disk's queue, a millisecond or more at a time: a
// thread of its own takes those waits, so that the writes never do.
struct OutputFile::Writeback {
    static constexpr std::size_t kEnd = ~std::size_t{0};
    int fd = -1;
    std::atomic<std::size_t> wanted{0};  // the bytes to be on their way; kEnd ends the thread
    pthread_t thread{};

    static void* run(void* self) {
        Writeback& writeback = *static_cast<Writeback*>(self);
        std::size_t started = 0;
        for (;;) {
            std::size_t wanted = writeback.wanted.load(std::memory_order_acquire);
            if (wanted == kEnd) return nullptr;
            if (wanted == started) {
                writeback.wanted.wait(wanted, std::memory_order_acquire);
                continue;
            }
            sync_file_range(writeback.fd, static_cast<off_t>(started), static_cast<off_t>(wanted - started),
                            SYNC_FILE_RANGE_WRITE);
            started = wanted;
        }
    }
};

// The bytes already written start on their way to the disk every few megabytes, so
// that commit's sync waits only for the last of them. Only a hint: where the file
// system takes none, the sync does it all, as before; where no thread can be had,
// each is started here.
void OutputFile::start_writeback() {
    constexpr std::size_t kWritebackBytes = std::size_t{8} << 20;
    if (written_ - writeback_from_ < kWritebackBytes) return;
    if (writeback_ == nullptr) {
        writeback_ = new Writeback;
        writeback_->fd = fd_;
        if (!start_guarded_thread(writeback_->thread, Writeback::run, writeback_)) writeback_->fd = -1;
    }
    if (writeback_->fd < 0) {
        sync_file_range(fd_, static_cast<off_t>(writeback_from_), static_cast<off_t>(written_ - writeback_from_),
                        SYNC_FILE_RANGE_WRITE);
    } else {
        writeback_->wanted.store(written_, std::memory_order_release);
        writeback_->wanted.notify_one();
    }
    writeback_from_ = written_;
}

// Before the file's descriptor closes: the thread is joined once its last start is made.
void OutputFile::end_writeback() {
    if (writeback_ == nullptr) return;
    if (writeback_->fd >= 0) {
        writeback_->wanted.store(Writeback::kEnd, std::memory_order_release);
        writeback_->wanted.notify_one();
        pthread_join(writeback_->thread, nullptr);
    }
    delete writeback_;
    writeback_ = nullptr;
}

bool OutputFile::commit() {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    if (failed_) {
        int error = write_error_;
        abandon();
        errno = error;
        return false;
    }
    end_writeback();
    // What was taken beyond the end goes back. Should that fail, only the room stays
    // taken until the file is next cut: its bytes are whole either way.
    if (room_.taken() > written_ && ftruncate(fd_, static_cast<off_t>(written_)) != 0) room_.reset();
    if (fsync(fd_) != 0) return fail_after([this] { abandon(); });
    end_dropping();
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 || renameat(folder_, temp_name_.c_str(), folder_, target_name_.c_str()) != 0)
        return fail_after([this] { abandon(); });
    // Disarmed only after the rename: a signal in between finds no file to remove.
    pending_armed = 0;
    temp_name_.clear();
    note_file_made(target_path_);
    // The rename is only durable once the folder is on disk too. Some file systems
    // cannot sync a folder; the new file is in place by then, so that is no failure.
    fsync(folder_);
    abandon();
    return true;
}

void OutputFile::end_dropping() {
    if (dropping_) pthread_join(dropper_, nullptr);
    dropping_ = false;
}

void OutputFile::abandon() {
    end_dropping();
    end_writeback();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_name_.empty()) {
        unlinkat(folder_, temp_name_.c_str(), 0);
        pending_armed = 0;
    }
    temp_name_.clear();
    if (folder_ >= 0) close(folder_);
    folder_ = -1;
    failed_ = false;
}

void remove_pending_output() {
    if (pending_armed) unlinkat(pending_folder, pending_name, 0);
}
