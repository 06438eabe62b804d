// Names held as on the PC found on this file system, and the files opened by name.
#include "files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ascii.h"
#include "cp437.h"
#include "files/file_kind.h"

namespace {

// Separators count as alike: a typed '/' may stand where the held name has '\\'.
bool alike_but_for_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (ascii_upper(*a) != ascii_upper(*b) && !(is_separator(*a) && is_separator(*b)))
            return false;
    return *a == *b;
}

bool entry_exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// A name with A-Z in capitals: the key under which a listing holds the entries that
// match it ignoring case.
std::string folded(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = ascii_upper(c);
    return key;
}

// One folder's entries, each case-folded name with the first entry in byte order that
// matches it.
using Listing = std::unordered_map<std::string, std::string>;

// Adds an entry unless one before it in byte order already stands for its folded name.
void add_entry(Listing& listing, std::string_view name) {
    auto [slot, added] = listing.try_emplace(folded(name), name);
    if (!added && name < slot->second) slot->second = name;
}

bool list_folder(const std::string& dir, Listing& listing) {
    DIR* folder = opendir(dir.empty() ? "." : dir.c_str());
    if (!folder) return false;
    while (const dirent* entry = readdir(folder)) add_entry(listing, entry->d_name);
    closedir(folder);
    return true;
}

// A folder by its device and inode, whatever path leads to it ("" and "./" alike).
using FolderId = std::pair<dev_t, ino_t>;

bool folder_id(const std::string& dir, FolderId& id) {
    struct stat info;
    if (stat(dir.empty() ? "." : dir.c_str(), &info) != 0) return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

// The listings kept while a FolderListings is alive; empty when none is.
std::optional<std::map<FolderId, Listing>> kept_listings;

// The entry of directory dir (empty: the current one) that stands for a part of a
// name, or "" when there is none: the part as typed, else as held, else the first
// entry in byte order that matches it ignoring case (letters A-Z either case; every
// other byte, those of UTF-8 included, only itself).
std::string find_entry(const std::string& dir, const std::string& typed, const std::string& held) {
    if (entry_exists(dir + typed)) return typed;
    if (entry_exists(dir + held)) return held;
    Listing once;
    Listing* listing = &once;
    FolderId id;
    if (kept_listings) {
        if (!folder_id(dir, id)) return "";
        auto [slot, added] = kept_listings->try_emplace(id);
        listing = &slot->second;
        // A folder that cannot be listed is asked again next time.
        if (added && !list_folder(dir, *listing)) {
            kept_listings->erase(slot);
            return "";
        }
    } else if (!list_folder(dir, once)) {
        return "";
    }
    auto found = listing->find(folded(held));
    return found == listing->end() ? "" : found->second;
}

// Opens a path without blocking (a FIFO would wait for a writer, a terminal might become
// ours) and keeps it only when it is a regular file; then the descriptor blocks again.
// On failure errno says why, for a file of another kind by file_kind_error.
int open_regular(const std::string& path, int access) {
    int fd = open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    int error = 0;
    int flags = -1;
    if (fstat(fd, &info) != 0) error = errno;
    else if (!S_ISREG(info.st_mode)) error = file_kind_error(info.st_mode);
    else if ((flags = fcntl(fd, F_GETFL)) < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
    if (error == 0) return fd;
    close(fd);
    errno = error;
    return -1;
}

std::FILE* open_stream(const FileName& name, int access, const char* mode) {
    std::string path = resolve_name(name);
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

}  // namespace

FolderListings::FolderListings() : owner_(!kept_listings) {
    if (owner_) kept_listings.emplace();
}

FolderListings::~FolderListings() {
    if (owner_) kept_listings.reset();
}

void note_file_made(const std::string& path) {
    if (!kept_listings) return;
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    FolderId id;
    if (!folder_id(dir, id)) return;
    auto listing = kept_listings->find(id);
    if (listing != kept_listings->end()) add_entry(listing->second, path.substr(dir.size()));
}

std::string resolve_name(const FileName& name) {
    if (!name.held) return "";
    // Both in UTF-8: as they differ only in ASCII bytes, their parts stand at the same
    // offsets.
    const std::string held = cp437_to_utf8(name.held);
    const std::string typed =
        name.typed && alike_but_for_case(name.typed, name.held) ? cp437_to_utf8(name.typed) : held;
    std::string path;
    std::size_t at = 0;
    if (!held.empty() && is_separator(held[0])) {
        path = "/";
        while (at < held.size() && is_separator(held[at])) ++at;
    }
    // Once a part is missing nothing below it can exist, so the rest is kept as held.
    bool parent_exists = true;
    while (at < held.size()) {
        std::size_t end = at;
        while (end < held.size() && !is_separator(held[end])) ++end;
        std::string part = held.substr(at, end - at);
        if (parent_exists) {
            std::string entry = find_entry(path, typed.substr(at, end - at), part);
            if (entry.empty()) parent_exists = false;
            else part = entry;
        }
        path += part;
        at = end;
        if (at < held.size()) {
            path += '/';
            while (at < held.size() && is_separator(held[at])) ++at;
        }
    }
    return path;
}

std::FILE* open_data_file(const FileName& name) { return open_stream(name, O_RDONLY, "rb"); }

bool may_write_file(const FileName& name) {
    std::string path = resolve_name(name);
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::FILE* open_format_file(const FileName& name) {
    // Binary: the format reader turns CR LF into LF and stops at Ctrl-Z itself.
    return open_stream(name, O_RDONLY, "rb");
}

bool regular_file_exists(const FileName& name) {
    std::string path = resolve_name(name);
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool output_file_exists(const FileName& name) {
    std::string path = resolve_name(name);
    if (path.empty()) return false;
    int fd = open_regular(path, O_RDWR);
    if (fd < 0) return false;
    close(fd);
    return true;
}
