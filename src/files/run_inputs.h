// The files a run reads, each known by its device and inode, so that no output of the
// run lands on one of them by any path: a link, "..", another case, a hard link.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/files.h"

// What a file is to the run.
enum class InputRole {
    kDataFile,
    kFormatFile,
    kMemoFile,
    // Not read, but put in place by this run already: no later output replaces it.
    kWrittenOutput,
};

struct RunInput {
    InputRole role;
    int table;               // which of the run's data files it belongs to, from 0
    std::string table_name;  // that data file's name as held
    dev_t device;
    ino_t inode;
};

class RunInputs {
public:
    // Adds the named file, or the open stream's, when it is a regular file: nothing
    // else is read as an input, and a file that is not there is nobody's.
    void add(const FileName& name, InputRole role, int table, const char* table_name);
    void add_stream(std::FILE* stream, InputRole role, int table, const char* table_name);
    // The input that the named file (as a write would find it now) or the open
    // descriptor is; nullptr when it is none.
    const RunInput* find(const FileName& name) const;
    const RunInput* find_descriptor(int fd) const;

private:
    void add_identity(const struct stat& info, InputRole role, int table, const char* table_name);
    const RunInput* find_identity(const struct stat& info) const;

    std::vector<RunInput> inputs_;
};
