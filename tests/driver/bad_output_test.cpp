// Bad output places: a place that cannot take the procedure file says so in the error
// box and leaves what was there.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/generation_run.h"
#include "files_support.h"
#include "procedure_fixture.h"
#include "script_backend.h"
#include "ui/keys.h"

namespace {

using Names = std::vector<std::string>;

// The run over the worked example's fields, reading the format file `name`.
std::unique_ptr<RunState> customer_run(const std::string& format_name) {
    auto run = run_with_fields(worked_example_fields());
    std::snprintf(run->settings.format_file_name, sizeof run->settings.format_file_name, "%s",
                  format_name.c_str());
    std::snprintf(run->alias_prefix, sizeof run->alias_prefix, "CUSTOMER->");
    return run;
}

// The rows of the screen where the error box shows its text, at each key the run waits for.
struct SeenAtKeys {
    std::string texts;
    void watch() {
        script_on_key([this] { texts += row_text(12) + "\n"; });
    }
    bool saw(const std::string& text) const { return texts.find(text) != std::string::npos; }
};

struct OutputCase {
    const char* what;
    std::string output_name;
    std::vector<KeyCode> keys;  // the overwrite question's answer, then one per box
    std::string message;
};

// In a forked child: the interactive run with the output place of the case; "" when
// the user was told and the screen was given back whole.
std::string run_generation(const OutputCase& c) {
    ui_reset();
    auto run = customer_run("NOFMT.FMT");
    std::snprintf(run->settings.output_file_name, sizeof run->settings.output_file_name, "%s",
                  c.output_name.c_str());
    SeenAtKeys seen;
    seen.watch();
    for (KeyCode key : c.keys) script_keys({key});
    std::string before = screen_dump();
    try {
        generate_procedure_file(*run);
    } catch (const ScriptExhausted&) {
        return "the run waited for more keys than expected";
    }
    std::string found;
    if (!seen.saw(c.message)) found += "never showed \"" + c.message + "\"\n";
    if (screen_dump() != before) found += "the screen was not given back\n";
    if (keys_left() != 0) found += "keys left over\n";
    return found;
}

TEST(BadOutputPlace, RefusedWithTheErrorBoxAndNothingLost) {
    WorkingDirectory work;
    mkdir("ro", 0777);
    write_temp_file(work.path(), "ro/cust.prg", "old procedures\r\n");
    chmod("ro/cust.prg", 0666);
    chmod("ro", 0555);
    const OutputCase cases[] = {
        // The old file may be written, so the question comes; the new one cannot be made.
        {"a read-only directory", "RO\\CUST.PRG", {'y', kKeyEnter}, "Unable to create output file"},
        {"a new file in a read-only directory", "RO\\NEW.PRG", {kKeyEnter}, "Unable to create output file"},
        {"a directory that does not exist", "NODIR\\CUST.PRG", {kKeyEnter}, "Unable to create output file"},
    };
    for (const OutputCase& c : cases)
        EXPECT_EQ(run_in_child(true, [&] { return run_generation(c); }), "") << c.what;
    EXPECT_EQ(contents("ro/cust.prg"), "old procedures\r\n");
    EXPECT_EQ(entries("ro"), Names{"cust.prg"});
    EXPECT_EQ(entries("."), Names{"ro"});
}

TEST(BadOutputPlace, FullDiskKeepsTheOldFile) {
    WorkingDirectory work;
    write_temp_file(work.path(), "cust.prg", "old procedures\r\n");
    // The answer, the missing format file's box, then the box that tells of the failure.
    const OutputCase full = {"a full disk", "CUST.PRG", {'y', kKeyEnter, kKeyEnter},
                             "Unable to write output file"};
    std::string found = run_in_child(false, [&] {
        // A size limit stands in for a full disk; the program takes it as a failed write.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{2048, 2048};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no size limit");
        return run_generation(full);
    });
    EXPECT_EQ(found, "");
    EXPECT_EQ(contents("cust.prg"), "old procedures\r\n");
    EXPECT_EQ(entries("."), Names{"cust.prg"}) << "no temporary file is left behind";
}

}  // namespace
