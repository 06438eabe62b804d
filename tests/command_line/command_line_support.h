// Running the built scriblet-gen from a test: arguments in, exit status, standard
// output and standard error out; and the shared data files its manifests list.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "dbf/dbf.h"
#include "dbf_builder.h"
#include "golden.h"

struct GenResult {
    int status = -1;  // the exit status, or -1 when the program did not exit by itself
    int signal = 0;   // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// What standard output or error is for the run: a file the test reads, a descriptor
// left closed, or a pipe nobody reads from (its reader closed before the run).
enum class Stream { kCaptured, kClosed, kBrokenPipe };

// In a forked child: becomes scriblet-gen with these arguments, or exits with 126.
[[noreturn]] inline void exec_gen(const std::vector<std::string>& args) {
    std::string program = SCRIBLET_GEN_BIN;
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    argv.push_back(program.data());
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(126);
}

// Runs scriblet-gen in directory cwd. Standard output goes to stdout_path when one is
// given, and standard error to stderr_path (each opened for appending, so a test can
// point it at a file that must survive).
inline GenResult run_gen(const std::vector<std::string>& args, const std::string& cwd,
                         const std::string& stdout_path = "", Stream out_stream = Stream::kCaptured,
                         Stream err_stream = Stream::kCaptured, const std::string& stderr_path = "") {
    std::string capture = temp_dir();
    std::string out_path = stdout_path.empty() ? capture + "/stdout" : stdout_path;
    std::string err_path = stderr_path.empty() ? capture + "/stderr" : stderr_path;
    GenResult result;
    pid_t child = fork();
    if (child == 0) {
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | (stderr_path.empty() ? O_TRUNC : O_APPEND), 0644);
        int in = open("/dev/null", O_RDONLY);
        int broken[2];
        if (out < 0 || err < 0 || in < 0 || chdir(cwd.c_str()) != 0 || pipe(broken) != 0) _exit(125);
        close(broken[0]);
        auto place = [&](Stream stream, int fd, int captured) {
            if (stream == Stream::kCaptured) dup2(captured, fd);
            else if (stream == Stream::kBrokenPipe) dup2(broken[1], fd);
            else close(fd);
        };
        dup2(in, 0);
        place(out_stream, 1, out);
        place(err_stream, 2, err);
        for (int fd : {in, out, err, broken[1]})
            if (fd > 2) close(fd);
        exec_gen(args);
    }
    int wait_status = 0;
    if (child < 0 || waitpid(child, &wait_status, 0) != child) return result;
    if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) result.signal = WTERMSIG(wait_status);
    if (stdout_path.empty()) result.out = read_file(out_path);
    if (stderr_path.empty()) result.err = read_file(err_path);
    // Gone now, not at exit: a run inside a forked child never reaches the exit hooks.
    std::error_code ignored;
    std::filesystem::remove_all(capture, ignored);
    return result;
}

inline bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

struct SharedFile {
    std::string path;      // where it stands
    std::string relative;  // as the manifest names it, for messages
};

// Every file of one kind ("dbf" or "fmt") that the manifests of ../shared/testdata
// list, with the table a format file belongs to; empty when the folder is absent.
inline std::vector<SharedFile> shared_files(const std::string& kind,
                                            std::vector<std::string>* tables = nullptr) {
    std::vector<SharedFile> files;
    for (std::string folder : {"", "corpus/"}) {
        std::string manifest_path = shared_testdata(folder + "MANIFEST.json");
        if (manifest_path.empty()) continue;
        std::ifstream in(manifest_path);
        nlohmann::json manifest = nlohmann::json::parse(in);
        for (const nlohmann::json& entry : manifest.at("files")) {
            if (entry.at("kind") != kind) continue;
            std::string relative = folder + entry.at("file").get<std::string>();
            std::string path = shared_testdata(relative);
            if (path.empty()) continue;
            files.push_back({path, relative});
            if (tables != nullptr)
                tables->push_back(entry.contains("table") && entry.at("table").is_string()
                                      ? folder + entry.at("table").get<std::string>()
                                      : std::string());
        }
    }
    return files;
}

// Whether the header reader accepts the data file at path, and (with held) whether
// a dBase III procedure can hold every field of it.
inline bool dbf_header_accepted(const std::string& path, bool held = true) {
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    EXPECT_NE(stream, nullptr) << path;
    if (stream == nullptr) return false;
    DbfHeader header;
    auto stored = std::make_unique<FieldTable>();
    auto made = std::make_unique<FieldTable>();
    bool accepted = read_dbf_header(stream, header, *stored) >= 0 &&
                    (!held || held_field_table(header, *stored, *made) < 0);
    std::fclose(stream);
    return accepted;
}

inline std::string directory_of(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

inline std::string base_name(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// A table case's description in letters and digits, which is what a test name may hold.
inline std::string case_test_name(const char* what) {
    std::string name;
    bool capital = true;
    for (const char* p = what; *p != '\0'; ++p) {
        char c = *p;
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            capital = true;
            continue;
        }
        name += capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        capital = false;
    }
    return name;
}
