// Names held as on the PC found on this file system, and the files opened by name.
#include "files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cp437.h"

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

char fold_letter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Letters A-Z match either case; every other byte, those of UTF-8 included, only itself.
bool same_ignoring_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (fold_letter(*a) != fold_letter(*b)) return false;
    return *a == *b;
}

// The entry of directory dir (empty: the current one) that stands for part, or "" when
// there is none: the part itself when it exists as written, else the first entry in
// byte order that matches it ignoring case.
std::string find_entry(const std::string& dir, const std::string& part) {
    std::string exact = dir + part;
    struct stat info;
    if (lstat(exact.c_str(), &info) == 0) return part;
    DIR* listing = opendir(dir.empty() ? "." : dir.c_str());
    if (!listing) return "";
    std::string best;
    while (const dirent* entry = readdir(listing)) {
        if (!same_ignoring_case(entry->d_name, part.c_str())) continue;
        if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
    }
    closedir(listing);
    return best;
}

// Opens a path without blocking (a FIFO would wait for a writer, a terminal might become
// ours) and keeps it only when it is a regular file; then the descriptor blocks again.
// On failure errno says why: EISDIR for a directory, EINVAL for any other kind of file.
int open_regular(const std::string& path, int access) {
    int fd = open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    int error = 0;
    int flags = -1;
    if (fstat(fd, &info) != 0) error = errno;
    else if (!S_ISREG(info.st_mode)) error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    else if ((flags = fcntl(fd, F_GETFL)) < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
    if (error == 0) return fd;
    close(fd);
    errno = error;
    return -1;
}

std::FILE* open_stream(const char* pc_name, int access, const char* mode) {
    std::string path = resolve_name(pc_name);
    if (path.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    int fd = open_regular(path, access);
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, mode);
    if (!stream) {
        int error = errno;
        close(fd);
        errno = error;
    }
    return stream;
}

bool identity_of(const char* pc_name, struct stat& info) {
    std::string path = resolve_name(pc_name);
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string resolve_name(const char* pc_name) {
    if (!pc_name) return "";
    std::string name = cp437_to_utf8(pc_name);
    std::string path;
    std::size_t at = 0;
    if (!name.empty() && is_separator(name[0])) {
        path = "/";
        while (at < name.size() && is_separator(name[at])) ++at;
    }
    // Once a part is missing nothing below it can exist, so the rest is kept as held.
    bool parent_exists = true;
    while (at < name.size()) {
        std::size_t end = at;
        while (end < name.size() && !is_separator(name[end])) ++end;
        std::string part = name.substr(at, end - at);
        if (parent_exists) {
            std::string entry = find_entry(path, part);
            if (entry.empty()) parent_exists = false;
            else part = entry;
        }
        path += part;
        at = end;
        if (at < name.size()) {
            path += '/';
            while (at < name.size() && is_separator(name[at])) ++at;
        }
    }
    return path;
}

std::FILE* open_data_file(const char* pc_name) {
    // Read and write, as the PC opened it: a file we may not write is refused.
    return open_stream(pc_name, O_RDWR, "r+b");
}

std::FILE* open_format_file(const char* pc_name) {
    // Binary: the format reader turns CR LF into LF and stops at Ctrl-Z itself.
    return open_stream(pc_name, O_RDONLY, "rb");
}

bool output_file_exists(const char* pc_name) {
    std::string path = resolve_name(pc_name);
    if (path.empty()) return false;
    int fd = open_regular(path, O_RDWR);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool same_file(const char* pc_name_a, const char* pc_name_b) {
    struct stat a, b;
    return identity_of(pc_name_a, a) && identity_of(pc_name_b, b) && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool same_file_as_stream(const char* pc_name, std::FILE* stream) {
    struct stat a, b;
    if (!stream) return false;
    int fd = fileno(stream);
    return fd >= 0 && identity_of(pc_name, a) && fstat(fd, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}
