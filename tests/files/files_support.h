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
#include <functional>
#include <string>
#include <vector>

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

// The body's answer ("" when all went well) from a forked child. Unprivileged: root
// becomes nobody first, since root passes every permission check. An alarm turns a
// hang (a FIFO opened the blocking way) into a failure instead of a stuck test.
inline std::string run_in_child(bool unprivileged, const std::function<std::string()>& body) {
    int answer[2];
    if (pipe(answer) != 0) return "no pipe";
    pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(answer[0]);
        std::string result;
        constexpr uid_t kNobody = 65534;
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            result = "cannot become an unprivileged user";
        else if (unprivileged && access(".", R_OK | W_OK | X_OK) != 0)
            result = "the test directory is closed to an unprivileged user (see TMPDIR)";
        if (result.empty()) {
            alarm(30);
            result = body();
        }
        if (::write(answer[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    close(answer[1]);
    std::string result;
    char buffer[512];
    ssize_t got;
    while ((got = read(answer[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(got));
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return result + " (child hung)";
    if (!WIFEXITED(status)) return result + " (child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    return result;
}
