// Golden files and the shared test data.
#include "golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "script_backend.h"

// Checks text a test produced against a stored file, or stores it when the environment asks for
// that. Every comparison goes through expect_golden, which settles the path and the mode first and
// reports trouble with ADD_FAILURE, so the calling test carries on. Reading and writing are both
// binary, which keeps CR LF and other bytes as they were.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

static void write_file(const std::string& path, const std::string& data) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) ADD_FAILURE() << "cannot make " << dir << ": " << error.message();
    std::ofstream out(path, std::ios::binary);
    out << data;
}

void expect_golden(const std::string& name, const std::string& actual) {
    std::string path = std::string(SCRIBLET_GOLDEN_DIR) + "/" + name;
    const char* update = std::getenv("SCRIBLET_UPDATE_GOLDEN");
    // Just the first character counts: unset, empty or "0" leads to the comparison.
    if (update && *update == '1') {
        write_file(path, actual);
        return;
    }
    struct stat info;
    // read_file gives "" for a file it cannot open, so without this test an absent golden would
    // pass against empty text.
    if (stat(path.c_str(), &info) != 0) {
        ADD_FAILURE() << "no golden file " << path << " (run with SCRIBLET_UPDATE_GOLDEN=1)";
        return;
    }
    std::string expected = read_file(path);
    if (expected == actual) return;
    std::size_t line = 1, at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        if (expected[at] == '\n') ++line;
        ++at;
    }
    // The search starts one before pos, so a difference on the line feed itself still shows the
    // line it ends. For "ab\ncd" and pos 4, begin is 3 and the result "cd".
    auto line_at = [](const std::string& text, std::size_t pos) {
        std::size_t begin = text.rfind('\n', pos == 0 ? 0 : pos - 1);
        begin = begin == std::string::npos ? 0 : begin + 1;
        std::size_t end = text.find('\n', pos);
        return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    };
    ADD_FAILURE() << name << " differs from line " << line << " on\n  expected: "
                  << line_at(expected, at) << "\n  actual:   " << line_at(actual, at);
}

void expect_golden_screen(const std::string& name) {
    expect_golden("screens/" + name + ".txt", screen_dump());
}

std::string shared_testdata(const std::string& relative) {
    std::string path = std::string(SCRIBLET_SHARED_DIR) + "/testdata/" + relative;
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? path : std::string();
}
