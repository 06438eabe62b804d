// Bad data files given to the interactive program: what the user is told, that nothing
// is drawn before a refusal, and that no kind of file makes it wait.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "child.h"
#include "fake_platform.h"
#include "ui/keys.h"

namespace {

class BadInput : public DriverTest {};

struct Outcome {
    int status = -1;
    std::string out;
    int screens = 0;
    int fields = -1;
};

// The program with one argument, left at once through Esc in the main menu.
Outcome run_on(const std::string& name) {
    ui_reset();
    FakePlatform platform;
    script_keys({kKeyEsc});
    Outcome outcome;
    outcome.status = run_program(platform, {name});
    outcome.out = platform.out;
    outcome.screens = platform.screens;
    outcome.fields = run_state().field_table.count;
    return outcome;
}

DbfLayout three_fields() {
    DbfLayout layout;
    layout.fields = {{"NAME", 'C', 20}, {"BALANCE", 'N', 10, 2}, {"JOINED", 'D', 8}};
    return layout;
}

DbfLayout with_header_length(int header_length, std::vector<FieldLayout> fields = {}) {
    DbfLayout layout;
    layout.fields = std::move(fields);
    layout.header_length = header_length;
    layout.after_header = "";
    return layout;
}

DbfLayout without_terminator(DbfLayout layout) {
    layout.terminator = false;
    return layout;
}

DbfLayout with_version(unsigned char version) {
    DbfLayout layout = three_fields();
    layout.version = version;
    return layout;
}

TEST_F(BadInput, DataFileContents) {
    std::vector<FieldLayout> many;
    for (int i = 0; i < kMaxFields + 1; ++i) many.push_back({"F" + std::to_string(i + 1), 'C', 1});
    const std::string not_ours = " is not a dbase III data file\n";
    struct Case {
        const char* what;
        std::string bytes;
        int fields;  // -1: refused as not a data file
    } cases[] = {
        {"empty file", "", -1},
        {"31 bytes", dbf_bytes(three_fields()).substr(0, 31), -1},
        {"the 32-byte header of a file with fields", dbf_bytes(three_fields()).substr(0, 32), -1},
        {"header only: 32 bytes calling for none", dbf_bytes(with_header_length(33)).substr(0, 32), 0},
        {"header only with its terminator", dbf_bytes(with_header_length(33)), 0},
        {"header_length 0", dbf_bytes(with_header_length(0, three_fields().fields)), 0},
        {"header_length 33", dbf_bytes(with_header_length(33, three_fields().fields)), 0},
        {"header_length 34", dbf_bytes(with_header_length(34, three_fields().fields)), 0},
        {"header_length 65535 on a file that ends after the terminator",
         dbf_bytes(with_header_length(65535, three_fields().fields)), 3},
        {"header_length 65535 on a short file without a terminator",
         dbf_bytes(without_terminator(with_header_length(65535, three_fields().fields))), -1},
        {"more than 256 descriptors", dbf_bytes(with_header_length(32 + 32 * 257 + 1, many)), -1},
        {"version 0x8B", dbf_bytes(with_version(0x8B)), 3},
        {"version 0xF5", dbf_bytes(with_version(0xF5)), 3},
        {"version 0x04", dbf_bytes(with_version(0x04)), -1},
        {"version 0xCB", dbf_bytes(with_version(0xCB)), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_temp_file(dir_, "bad.dbf", c.bytes);
        Outcome outcome = run_on("bad");
        if (c.fields < 0) {
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.out, "BAD.DBF" + not_ours);
            EXPECT_EQ(outcome.screens, 0) << "nothing is drawn before a refusal";
        } else {
            EXPECT_EQ(outcome.status, 0);
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(outcome.screens, 1);
            EXPECT_EQ(outcome.fields, c.fields);
        }
        EXPECT_EQ(run_state().data_file, nullptr) << "the data file is closed on every ending";
    }
}

// Status and standard output of a run as an unprivileged user (root passes every
// permission check), or why it could not run.
std::string run_as_nobody(const std::string& name) {
    return run_in_child(true, [&] {
        Outcome outcome = run_on(name);
        return std::to_string(outcome.status) + " " + outcome.out;
    });
}

TEST_F(BadInput, FilesThatCannotBeOpenedForReadingAndWriting) {
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    const std::string good = dbf_bytes(three_fields());
    write_temp_file(dir_, "noread.dbf", good);
    ASSERT_EQ(chmod("noread.dbf", 0222), 0);
    write_temp_file(dir_, "readonly.dbf", good);
    ASSERT_EQ(chmod("readonly.dbf", 0444), 0);
    ASSERT_EQ(mkfifo("fifo.dbf", 0666), 0);
    ASSERT_EQ(chmod("fifo.dbf", 0666), 0);
    write_temp_file(dir_, "fine.dbf", good);
    ASSERT_EQ(chmod("fine.dbf", 0666), 0);
    struct Case {
        const char* name;
        std::string answer;
    } cases[] = {
        {"noread", "1 \nerror accessing NOREAD.DBF\n"},
        // Never written, but a file that may not be written is refused as on the PC.
        {"readonly", "1 \nerror accessing READONLY.DBF\n"},
        // Refused without waiting for a writer that never comes.
        {"fifo", "1 \nerror accessing FIFO.DBF\n"},
        {"fine", "0 "},
    };
    for (const Case& c : cases) EXPECT_EQ(run_as_nobody(c.name), c.answer) << c.name;
}

}  // namespace
