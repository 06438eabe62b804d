// Running the xBase check from a test.
#include "xbase_check.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dbf_builder.h"
#include "golden.h"

namespace {

// Runs a Python script in a child process and brings back its exit status and printed text. A test
// asks xbase_check_unavailable first, since run_xbase_check does not look again whether script and
// compiler exist; both rely on harbour_bin for the folder. Output travels through a file in the
// temporary folder, read once the child has ended.
bool executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

std::string check_script() { return std::string(SCRIBLET_SHARED_DIR) + "/tools/xbase-check/check.py"; }

}  // namespace

std::string harbour_bin() {
    // A value given here is final: if either program is missing from that folder the answer is "",
    // with no search of the PATH.
    const char* given = std::getenv("HARBOUR_BIN");
    if (given != nullptr && *given != '\0') {
        std::string dir = given;
        return executable(dir + "/harbour") && executable(dir + "/hbmk2") ? dir : std::string();
    }
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "";
    std::size_t start = 0;
    // Each round moves start past the next colon. For "/a:/b" it goes 0, 3, 6, and 6 is past the
    // size of 5, which ends the loop.
    while (start <= rest.size()) {
        std::size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        std::string dir = rest.substr(start, end - start);
        if (!dir.empty() && executable(dir + "/hbmk2") && executable(dir + "/harbour")) return dir;
        start = end + 1;
    }
    return "";
}

std::string xbase_check_unavailable() {
    // Reading is enough, as the script is handed to python3 and not executed itself.
    if (access(check_script().c_str(), R_OK) != 0)
        return "the xBase check is absent (" + check_script() + ")";
    if (harbour_bin().empty())
        return "Harbour is absent: set HARBOUR_BIN to the folder of harbour and hbmk2, or put hbmk2 on the PATH";
    return "";
}

XbaseCheckResult run_xbase_check(const XbaseCheckInput& input) {
    std::vector<std::string> args = {"python3",
                                     check_script(),
                                     "--dbf",
                                     input.dbf,
                                     "--prg",
                                     input.prg,
                                     "--procedure-prefix",
                                     input.procedure_prefix,
                                     "--variable-prefix",
                                     input.variable_prefix,
                                     "--harbour-bin",
                                     harbour_bin()};
    if (!input.fmt.empty()) {
        args.push_back("--fmt");
        args.push_back(input.fmt);
    }
    args.insert(args.end(), input.extra.begin(), input.extra.end());
    // These pointers reach into the strings of args, so args must be complete by now: a later
    // push_back could move the strings and leave them dangling.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::string output_path = temp_dir() + "/xbase-check.txt";
    XbaseCheckResult result;
    pid_t child = fork();
    // The child leaves by _exit, never by return, so it neither runs the test program's exit
    // handlers nor flushes its copied stdio buffers. Status 125 tells of a file that would not
    // open, 126 of a python3 that would not start.
    if (child == 0) {
        int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        if (out < 0 || in < 0) _exit(125);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execvp(argv[0], argv.data());
        _exit(126);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return result;
    // A child ended by a signal leaves status at -1, though what it printed is still read.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.output = read_file(output_path);
    // Trailing line feeds go first, or the last line would come out empty.
    std::string text = result.output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    result.summary = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    return result;
}

std::string empty_memo_file() {
    // The header block: the next free block (1, right after the header), the rest zero
    // but for the version byte.
    constexpr std::size_t kBlock = 512;
    constexpr std::size_t kVersionByte = 16;
    std::string memo(kBlock, '\0');
    memo[0] = 1;
    memo[kVersionByte] = 3;
    return memo;
}
