// The run's inputs by device and inode.
#include "files/run_inputs.h"

#include <sys/stat.h>

// A file is known by its device and inode, not its path: names are resolved and passed to stat,
// streams and descriptors to fstat, and both end in add_identity or find_identity. Since stat
// follows symbolic links, a link counts as the file it leads to.
void RunInputs::add(const FileName& name, InputRole role, int table, const char* table_name) {
    std::string path = resolve_name(name);
    struct stat info;
    if (!path.empty() && stat(path.c_str(), &info) == 0) add_identity(info, role, table, table_name);
}

void RunInputs::add_stream(std::FILE* stream, InputRole role, int table, const char* table_name) {
    struct stat info;
    if (stream != nullptr && fstat(fileno(stream), &info) == 0) add_identity(info, role, table, table_name);
}

const RunInput* RunInputs::find(const FileName& name) const {
    std::string path = resolve_name(name);
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) return nullptr;
    return find_identity(info);
}

const RunInput* RunInputs::find_descriptor(int fd) const {
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) return nullptr;
    return find_identity(info);
}

void RunInputs::add_identity(const struct stat& info, InputRole role, int table, const char* table_name) {
    // A pipe or terminal is dropped silently, so a later search for it gives nullptr.
    if (S_ISREG(info.st_mode)) inputs_.push_back({role, table, table_name, info.st_dev, info.st_ino});
}

const RunInput* RunInputs::find_identity(const struct stat& info) const {
    // A file added twice answers with its first entry's role and table. The pointer returned leads
    // into inputs_, so a later add may invalidate it.
    for (const RunInput& input : inputs_)
        if (input.device == info.st_dev && input.inode == info.st_ino) return &input;
    return nullptr;
}
