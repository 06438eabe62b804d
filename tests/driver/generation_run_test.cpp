// "Create Procedure File" on the scripted screen, in a temporary directory: the
// question, every ending's message, and what is left on disk after each.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "driver/generation_run.h"
#include "files/files.h"
#include "golden.h"
#include "procedure_fixture.h"
#include "script_backend.h"
#include "ui/console.h"
#include "ui/keys.h"

namespace {

constexpr int kMessageRow = 12;         // the message window's one interior line
constexpr int kMessageColumn = 11;
constexpr int kMessageWidth = 44;       // columns 11 to 54
constexpr int kErrorHeadingRow = 11;    // the error box's heading
constexpr int kErrorHeadingColumn = 33;

// What the user saw at each key the run waited for.
struct RunRecord {
    std::vector<std::string> heading_rows;  // row 11 at each key wait
    std::vector<std::string> message_rows;  // row 12 at each key wait
    int bells = 0;
    bool ran_out_of_keys = false;
    int keys_left = 0;
    bool screen_restored = false;
};

// What a test does to the files while the run waits for its key (counted from 0).
using AtWait = std::function<void(std::size_t wait)>;

// Hands out the test's keys and notes the screen at each wait.
class RecordingBackend final : public Backend {
public:
    RecordingBackend(RunRecord& record, std::vector<KeyCode> keys, AtWait at_wait)
        : record_(record), keys_(keys.begin(), keys.end()), at_wait_(std::move(at_wait)) {}
    void present() override {}
    KeyCode next_key() override {
        if (at_wait_) at_wait_(record_.message_rows.size());
        record_.heading_rows.push_back(row_text(kErrorHeadingRow));
        record_.message_rows.push_back(row_text(kMessageRow));
        if (keys_.empty()) throw ScriptExhausted{};
        KeyCode key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void bell() override { ++record_.bells; }
    int keys_left() const { return static_cast<int>(keys_.size()); }

private:
    RunRecord& record_;
    std::deque<KeyCode> keys_;
    AtWait at_wait_;
};

// One run over a shaded screen, as the main menu leaves it beneath the run.
RunRecord run_generation(const RunState& run, std::vector<KeyCode> keys, AtWait at_wait = {}) {
    RunRecord record;
    ui_reset();
    fill_screen(0x37, 1);
    std::string before = screen_dump();
    RecordingBackend backend(record, keys, std::move(at_wait));
    set_backend(&backend);
    try {
        generate_procedure_file(run);
    } catch (const ScriptExhausted&) {
        record.ran_out_of_keys = true;
    }
    record.keys_left = backend.keys_left();
    record.screen_restored = screen_dump() == before;
    ui_reset();
    return record;
}

// The same run in a child process, for what must not touch this one: a lower file
// size limit, or another user. prepare runs in the child first; false ends it there.
RunRecord run_generation_in_child(const RunState& run, std::vector<KeyCode> keys,
                                  const std::function<bool()>& prepare) {
    int channel[2];
    EXPECT_EQ(pipe(channel), 0);
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (!prepare()) _exit(2);
        RunRecord record = run_generation(run, keys);
        std::string bytes;
        for (std::size_t i = 0; i < record.message_rows.size(); ++i)
            bytes += record.heading_rows[i] + record.message_rows[i];
        int flags[] = {record.bells, record.ran_out_of_keys, record.keys_left,
                       record.screen_restored};
        bytes.append(reinterpret_cast<const char*>(flags), sizeof flags);
        bool sent = write(channel[1], bytes.data(), bytes.size()) ==
                    static_cast<ssize_t>(bytes.size());
        // _exit: the parent's temporary directories are not the child's to remove.
        _exit(sent ? 0 : 3);
    }
    close(channel[1]);
    std::string bytes;
    char chunk[4096];
    for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;) bytes.append(chunk, got);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    RunRecord record;
    int flags[4] = {};
    if (bytes.size() < sizeof flags) return record;
    std::memcpy(flags, bytes.data() + bytes.size() - sizeof flags, sizeof flags);
    bytes.resize(bytes.size() - sizeof flags);
    for (std::size_t at = 0; at + 2 * kScreenColumns <= bytes.size(); at += 2 * kScreenColumns) {
        record.heading_rows.push_back(bytes.substr(at, kScreenColumns));
        record.message_rows.push_back(bytes.substr(at + kScreenColumns, kScreenColumns));
    }
    record.bells = flags[0];
    record.ran_out_of_keys = flags[1] != 0;
    record.keys_left = flags[2];
    record.screen_restored = flags[3] != 0;
    return record;
}

// A key wait: the message window showing text, or the error box showing it.
struct Wait {
    bool error_box;
    std::string text;
};
Wait message(const std::string& text) { return {false, text}; }
Wait error_box(const std::string& text) { return {true, text}; }

void expect_waits(const RunRecord& record, const std::vector<Wait>& waits, const std::string& label) {
    EXPECT_FALSE(record.ran_out_of_keys) << label << ": the run waited for a key more";
    EXPECT_EQ(record.keys_left, 0) << label << ": keys were left over";
    EXPECT_TRUE(record.screen_restored) << label << ": the screen was not put back";
    std::string seen;
    for (const std::string& row : record.message_rows) seen += "\n  " + row;
    ASSERT_EQ(record.message_rows.size(), waits.size()) << label << ", the message rows at each wait:" << seen;
    int boxes = 0;
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const Wait& wait = waits[i];
        const std::string& row = record.message_rows[i];
        const std::string& heading = record.heading_rows[i];
        if (wait.error_box) {
            ++boxes;
            EXPECT_EQ(heading.substr(kErrorHeadingColumn, 15), "***  ERROR  ***") << label << " " << i;
            int col = 40 - static_cast<int>(wait.text.size()) / 2;
            EXPECT_EQ(row.substr(static_cast<std::size_t>(col), wait.text.size()), wait.text)
                << label << " " << i;
        } else {
            EXPECT_EQ(heading.find("ERROR"), std::string::npos) << label << " " << i;
            std::string shown = wait.text;
            shown.resize(kMessageWidth, ' ');
            EXPECT_EQ(row.substr(kMessageColumn, kMessageWidth), shown) << label << " " << i;
        }
    }
    EXPECT_EQ(record.bells, boxes) << label << ": one bell per error box";
}

void set(char* field, std::size_t size, const std::string& value) {
    std::snprintf(field, size, "%s", value.c_str());
}
#define SET(field, value) set(field, sizeof field, value)

// CUSTOMER.DBF with its format file, as in the format-file worked example; without a
// format file, the fields of the field-list worked example. Both files are golden.
struct Workspace {
    explicit Workspace(bool with_format_file = true)
        : Workspace(with_format_file ? format_example_fields() : worked_example_fields(),
                    with_format_file) {}
    Workspace(const std::vector<FieldLayout>& fields, bool with_format_file) : dir(temp_dir()) {
        DbfLayout layout;
        layout.fields = fields;
        data = write_temp_file(dir, "CUSTOMER.DBF", dbf_bytes(layout));
        format = dir + "/CUSTOMER.FMT";
        output = dir + "/CUSTOMER.PRG";
        if (with_format_file)
            write_temp_file(dir, "CUSTOMER.FMT", kFormatExampleText);
        run = std::make_unique<RunState>();
        SET(run->data_file_name, data);
        run->data_file = open_data_file(data.c_str());
        EXPECT_NE(run->data_file, nullptr);
        if (run->data_file) {
            EXPECT_EQ(read_dbf_header(run->data_file, run->header, run->field_table),
                      static_cast<int>(fields.size()));
        }
        SET(run->alias_prefix, "CUSTOMER->");
        SET(run->settings.output_file_name, output);
        SET(run->settings.format_file_name, format);
    }
    ~Workspace() {
        if (run->data_file) std::fclose(run->data_file);
    }
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string dir, data, format, output;
    std::unique_ptr<RunState> run;
};

std::string golden(const std::string& name) {
    return read_file(std::string(SCRIBLET_GOLDEN_DIR) + "/prg/" + name);
}

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

const std::string kQuestion = "Output file already exists, delete it? ";
const std::string kCompleted = "File creation completed      ";
// The format example's three hazards: its memo GET, the field in a SAY that DISPSCRN
// shows before the variable holds it, and its GET in lower case; the mend leaves the
// first.
const std::string kMendQuestion = "Warnings: 3. Write it mended? (Y/N) ";
const std::string kNotMended = "Not mended: 1 (--check --mend)";

TEST(GenerationRun, NewFileIsWrittenWithoutAQuestion) {
    Workspace space;
    RunRecord record = run_generation(*space.run, {kKeyEnter, 'n'});
    expect_waits(record, {message(kCompleted), message(kMendQuestion)}, "new file");
    EXPECT_EQ(read_file(space.output), golden("format_example.prg"));
    EXPECT_EQ(space.entries(), (std::set<std::string>{"CUSTOMER.DBF", "CUSTOMER.FMT", "CUSTOMER.PRG"}));
}

TEST(GenerationRun, ExistingFileIsReplacedOnlyOnYes) {
    // Longer than the new file, so that any of it left behind would show.
    std::string old_content;
    for (int i = 0; i < 2000; ++i) old_content += "* AN OLD LINE OF THE FILE BEFORE\r\n";
    struct Case {
        const char* label;
        KeyCode answer;
        bool replaced;
    };
    const Case cases[] = {
        {"y", 'y', true},        {"Y", 'Y', true},          {"n", 'n', false},
        {"N", 'N', false},       {"Esc", kKeyEsc, false},   {"Enter", kKeyEnter, false},
        // An extended key has no character: its low byte is 0.
        {"Down", kKeyDown, false}, {"F10", kKeyF10, false},
    };
    for (const Case& c : cases) {
        Workspace space;
        write_temp_file(space.dir, "CUSTOMER.PRG", old_content);
        if (c.replaced) {
            expect_waits(run_generation(*space.run, {c.answer, kKeyEnter, 'n'}),
                         {message(kQuestion), message(kCompleted), message(kMendQuestion)}, c.label);
        } else {
            expect_waits(run_generation(*space.run, {c.answer, kKeyEnter}),
                         {message(kQuestion), message("File not created")}, c.label);
        }
        EXPECT_EQ(read_file(space.output), c.replaced ? golden("format_example.prg") : old_content)
            << c.label;
        EXPECT_EQ(space.entries().size(), 3u) << c.label;
    }
}

TEST(GenerationRun, SecondRunAsksAndWritesTheWholeFileAgain) {
    Workspace space;
    expect_waits(run_generation(*space.run, {kKeyEnter, 'n'}),
                 {message(kCompleted), message(kMendQuestion)}, "first run");
    EXPECT_EQ(read_file(space.output), golden("format_example.prg"));
    expect_waits(run_generation(*space.run, {'y', kKeyEnter, 'n'}),
                 {message(kQuestion), message(kCompleted), message(kMendQuestion)}, "second run");
    EXPECT_EQ(read_file(space.output), golden("format_example.prg"));
}

// Told once in the error box; the four procedures from the format file stay empty.
TEST(GenerationRun, MissingFormatFileIsToldOnceAndTheFileStillWritten) {
    Workspace space(false);
    // The missing file is the one warning --check gives.
    RunRecord record = run_generation(*space.run, {kKeyEnter, kKeyEnter, 'n'});
    expect_waits(record,
                 {error_box("FORMAT FILE " + space.format + " NOT FOUND"), message(kCompleted),
                  message("Warnings: 1. Write it mended? (Y/N) ")},
                 "missing format file");
    EXPECT_EQ(read_file(space.output), golden("field_list_example.prg"));
}

// With hazards found the run offers the mend; "Y" writes the file again as --mend
// writes it and tells what the mend leaves, any other key keeps the file as written.
TEST(GenerationRun, WarningsOfferTheMend) {
    struct Case {
        const char* label;
        bool mend;  // --mend given
        std::vector<KeyCode> keys;
        std::vector<Wait> waits;
        const char* file;
    };
    const Case cases[] = {
        {"n", false, {kKeyEnter, 'n'}, {message(kCompleted), message(kMendQuestion)}, "format_example.prg"},
        {"Esc", false, {kKeyEnter, kKeyEsc}, {message(kCompleted), message(kMendQuestion)},
         "format_example.prg"},
        {"F10", false, {kKeyEnter, kKeyF10}, {message(kCompleted), message(kMendQuestion)},
         "format_example.prg"},
        {"y", false, {kKeyEnter, 'y', kKeyEnter, kKeyEnter},
         {message(kCompleted), message(kMendQuestion), message(kCompleted), message(kNotMended)},
         "mend/worked_example.prg"},
        {"Y", false, {kKeyEnter, 'Y', kKeyEnter, kKeyEnter},
         {message(kCompleted), message(kMendQuestion), message(kCompleted), message(kNotMended)},
         "mend/worked_example.prg"},
        {"--mend", true, {kKeyEnter, kKeyEnter}, {message(kCompleted), message(kNotMended)},
         "mend/worked_example.prg"},
    };
    for (const Case& c : cases) {
        Workspace space;
        space.run->settings.mend = c.mend;
        expect_waits(run_generation(*space.run, c.keys), c.waits, c.label);
        EXPECT_EQ(read_file(space.output), golden(c.file)) << c.label;
        EXPECT_EQ(space.entries().size(), 3u) << c.label;
        EXPECT_EQ(space.run->settings.mend, c.mend) << c.label << ": the answer outlived its run";
    }
}

// A mend that leaves nothing says nothing more; a table without hazards is not asked.
TEST(GenerationRun, NothingLeftToTellClosesTheWindow) {
    Workspace space(format_example_fields(), false);
    write_temp_file(space.dir, "CUSTOMER.FMT", "@ 3,5 SAY 'Name'\r\n@ 3,20 get CUSTOMER->NAME\r\n");
    expect_waits(run_generation(*space.run, {kKeyEnter, 'y', kKeyEnter}),
                 {message(kCompleted), message("Warnings: 1. Write it mended? (Y/N) "), message(kCompleted)},
                 "mended whole");
    write_temp_file(space.dir, "CUSTOMER.FMT", "@ 3,5 SAY 'Name'\r\n@ 3,20 GET CUSTOMER->NAME\r\n");
    expect_waits(run_generation(*space.run, {'y', kKeyEnter}), {message(kQuestion), message(kCompleted)},
                 "no hazard");
}

// The mended file cannot be made: the error box, as for the first, and the file as
// first written stays.
TEST(GenerationRun, MendThatCannotBeWrittenKeepsTheFileWritten) {
    Workspace space;
    ASSERT_EQ(mkdir((space.dir + "/OUT").c_str(), 0777), 0);
    SET(space.run->settings.output_file_name, space.dir + "/OUT/CUSTOMER.PRG");
    auto folder_moved_at_question = [&](std::size_t wait) {
        if (wait == 1) {
            ASSERT_EQ(rename((space.dir + "/OUT").c_str(), (space.dir + "/KEPT").c_str()), 0);
        }
    };
    expect_waits(run_generation(*space.run, {kKeyEnter, 'y', kKeyEnter}, folder_moved_at_question),
                 {message(kCompleted), message(kMendQuestion), error_box("Unable to create output file")},
                 "folder gone");
    EXPECT_EQ(read_file(space.dir + "/KEPT/CUSTOMER.PRG"), golden("format_example.prg"));
}

// No format file on purpose: no error box, and the same file as without one.
TEST(GenerationRun, NoFormatFileWantedShowsNoErrorBox) {
    for (bool with_format_file : {false, true}) {
        Workspace space(worked_example_fields(), with_format_file);
        space.run->settings.no_format_file = true;
        RunRecord record = run_generation(*space.run, {kKeyEnter});
        expect_waits(record, {message(kCompleted)}, with_format_file ? "format file there" : "none");
        EXPECT_EQ(read_file(space.output), golden("field_list_example.prg"));
    }
}

TEST(GenerationRun, OutputInAMissingDirectoryIsNotCreated) {
    Workspace space;
    SET(space.run->settings.output_file_name, space.dir + "/NOWHERE/CUSTOMER.PRG");
    RunRecord record = run_generation(*space.run, {kKeyEnter});
    expect_waits(record, {error_box("Unable to create output file")}, "missing directory");
    EXPECT_FALSE(exists(space.dir + "/NOWHERE"));
    EXPECT_EQ(space.entries(), (std::set<std::string>{"CUSTOMER.DBF", "CUSTOMER.FMT"}));
}

// However it is named, the data file is never written, nor the format file or the memo
// file the run reads.
TEST(GenerationRun, OutputNamingAnInputWritesNothing) {
    struct Case {
        const char* label;
        std::function<std::string(const Workspace&)> output_name;
        const char* error;
    };
    const Case cases[] = {
        {"data file by its own name", [](const Workspace& s) { return s.data; },
         "Output file is the data file"},
        {"data file in other letters", [](const Workspace& s) { return s.dir + "/customer.dbf"; },
         "Output file is the data file"},
        {"data file through a second link",
         [](const Workspace& s) {
             std::string other = s.dir + "/CUSTOMER.PRG";
             EXPECT_EQ(link(s.data.c_str(), other.c_str()), 0);
             return other;
         },
         "Output file is the data file"},
        {"format file in other letters", [](const Workspace& s) { return s.dir + "/Customer.Fmt"; },
         "Output file is the format file"},
        {"format file through a symbolic link",
         [](const Workspace& s) {
             std::string other = s.dir + "/CUSTOMER.PRG";
             EXPECT_EQ(symlink("CUSTOMER.FMT", other.c_str()), 0);
             return other;
         },
         "Output file is the format file"},
        // A table whose first byte is 131 reads its memo fields from the .DBT beside it.
        {"memo file in other letters",
         [](const Workspace& s) {
             s.run->header.version = 0x83;
             write_temp_file(s.dir, "CUSTOMER.DBT", "the notes");
             return s.dir + "/customer.dbt";
         },
         "Output file is the memo file"},
        // A FoxPro table with a memo field keeps its memos in the .FPT, which Harbour
        // names in small letters.
        {"FoxPro memo file in other letters",
         [](const Workspace& s) {
             s.run->header.version = 0xF5;
             s.run->stored_table = s.run->field_table;
             s.run->stored_table.fields[0].type = 'G';
             write_temp_file(s.dir, "customer.fpt", "the notes");
             return s.dir + "/CUSTOMER.FPT";
         },
         "Output file is the memo file"},
    };
    for (const Case& c : cases) {
        Workspace space;
        std::string data_before = read_file(space.data);
        std::string format_before = read_file(space.format);
        SET(space.run->settings.output_file_name, c.output_name(space));
        std::set<std::string> entries_before = space.entries();
        RunRecord record = run_generation(*space.run, {kKeyEnter});
        expect_waits(record, {error_box(c.error)}, c.label);
        EXPECT_EQ(read_file(space.data), data_before) << c.label;
        EXPECT_EQ(read_file(space.format), format_before) << c.label;
        EXPECT_EQ(space.entries(), entries_before) << c.label;
        for (const char* memo : {"CUSTOMER.DBT", "customer.fpt"}) {
            if (entries_before.count(memo) != 0) {
                EXPECT_EQ(read_file(space.dir + "/" + memo), "the notes") << c.label;
            }
        }
    }
}

// Root may write anything, so the child runs as nobody when the tests run as root.
bool become_unprivileged() {
    if (geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 &&
           geteuid() == kNobody;
}

// The directory would allow a rename; the file itself may not be written.
TEST(GenerationRun, ReadOnlyOutputFileIsRefusedWithoutAQuestion) {
    Workspace space;
    std::string old_content = "* KEEP ME\r\n";
    write_temp_file(space.dir, "CUSTOMER.PRG", old_content);
    ASSERT_EQ(chmod(space.output.c_str(), 0444), 0);
    ASSERT_EQ(chmod(space.dir.c_str(), 0777), 0);
    RunRecord record = run_generation_in_child(*space.run, {kKeyEnter}, [&] {
        return become_unprivileged() && access(space.dir.c_str(), W_OK | X_OK) == 0 &&
               access(space.output.c_str(), W_OK) != 0;
    });
    expect_waits(record, {error_box("Unable to create output file")}, "read-only file");
    EXPECT_EQ(read_file(space.output), old_content);
    EXPECT_EQ(space.entries().size(), 3u);
}

// A file size limit stops the writes part way: nothing of the new file is left, and a
// file that was there keeps its content.
TEST(GenerationRun, WriteFailureLeavesTheOldFileAndNothingElse) {
    constexpr rlim_t kSizeLimit = 1024;  // well short of the procedure file
    auto limit_file_size = [] {
        struct rlimit limit{kSizeLimit, kSizeLimit};
        return signal(SIGXFSZ, SIG_IGN) != SIG_ERR && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    {
        Workspace space;
        std::string old_content = "* THE FILE FROM BEFORE\r\n";
        write_temp_file(space.dir, "CUSTOMER.PRG", old_content);
        RunRecord record = run_generation_in_child(*space.run, {'y', kKeyEnter}, limit_file_size);
        // The reason is the failed write's own, kept until the message is made.
        expect_waits(record, {message(kQuestion), error_box("Unable to write output file: File too large")},
                     "existing file");
        EXPECT_EQ(read_file(space.output), old_content);
        EXPECT_EQ(space.entries().size(), 3u);
    }
    {
        Workspace space;
        RunRecord record = run_generation_in_child(*space.run, {kKeyEnter}, limit_file_size);
        expect_waits(record, {error_box("Unable to write output file: File too large")}, "new file");
        EXPECT_EQ(space.entries(), (std::set<std::string>{"CUSTOMER.DBF", "CUSTOMER.FMT"}));
    }
}

}  // namespace
