// Helpers for the file layer's tests: a working directory, listings, forked children.
#pragma once

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "child.h"
#include "dbf_builder.h"

// A fresh temporary directory, open to every user, that is the working directory
// for the life of the object.
class WorkingDirectory {
public:
    WorkingDirectory() : path_(temp_dir()) {
        chmod(path_.c_str(), 0777);
        if (!getcwd(previous_, sizeof previous_) || chdir(path_.c_str()) != 0) std::abort();
    }
    ~WorkingDirectory() {
        if (chdir(previous_) != 0) std::abort();
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    char previous_[4096];
};

// The names in a directory, sorted, without "." and "..".
inline std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* listing = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The descriptors this process holds open, so that a test can tell none is left behind.
inline int open_descriptors() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

inline std::string contents(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

inline unsigned mode_of(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0xFFFF;
}

inline bool is_link(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

