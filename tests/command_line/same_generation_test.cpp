// Both programs write the same procedure file: the interactive "Create Procedure File"
// on the scripted backend, against scriblet-gen run with the same settings; and the
// interactive run counts the warnings that scriblet-gen --check gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "command_line_support.h"
#include "driver/generation_run.h"
#include "files/files.h"
#include "generator/generator.h"
#include "script_backend.h"
#include "settings/settings.h"
#include "ui/keys.h"

namespace {

struct Settings3 {
    std::string variable_prefix = "M";
    std::string procedure_prefix;
    std::string default_date = "DATE()";
    std::string format_file;  // "" for the derived name
    bool mend = false;
};

// Runs in the directory given and goes back where it was.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir) {
        char here[4096];
        if (getcwd(here, sizeof here) != nullptr) previous_ = here;
        ok_ = chdir(dir.c_str()) == 0;
    }
    ~InDirectory() {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot go back";
    }
    bool ok() const { return ok_; }

private:
    std::string previous_;
    bool ok_ = false;
};

void set_text(char* field, std::size_t capacity, const std::string& text) {
    ASSERT_LT(text.size(), capacity);
    std::memcpy(field, text.c_str(), text.size() + 1);
}

// The interactive run, its RunState filled as the driver fills it at start-up and the
// settings then changed as the dialogs would hold them. The file it writes, or "" when
// the data file is refused.
std::string interactive_file(const std::string& data_name, const Settings3& settings,
                             const std::string& output_path, int warnings) {
    RunState& run = run_state();
    run = RunState{};
    set_text(run.data_file_name, kNameCapacity - 4, data_name);
    normalise_data_file_name(run.data_file_name);
    run.data_file = open_data_file(run.data_file_name);
    if (run.data_file == nullptr) return "";
    if (read_dbf_header(run.data_file, run.header, run.stored_table) < 0 ||
        held_field_table(run.header, run.stored_table, run.field_table) >= 0) {
        std::fclose(run.data_file);
        run.data_file = nullptr;
        return "";
    }
    derive_names(run);
    Settings& held = run.settings;
    set_text(held.variable_prefix, sizeof held.variable_prefix, settings.variable_prefix);
    set_text(held.procedure_prefix, sizeof held.procedure_prefix, settings.procedure_prefix);
    set_text(held.default_date, sizeof held.default_date, settings.default_date);
    if (!settings.format_file.empty())
        set_text(held.format_file_name, sizeof held.format_file_name, settings.format_file);
    set_text(held.output_file_name, sizeof held.output_file_name, output_path);
    held.mend = settings.mend;

    // No question (the file is new); a key for the missing format file's error box
    // when there is one; a key after "File creation completed"; with warnings, one that
    // declines the mend or closes what the mend leaves, after the count --check gives.
    std::FILE* format = open_format_file(held.format_file_name);
    bool format_missing = format == nullptr;
    if (format != nullptr) std::fclose(format);
    ui_reset();
    if (format_missing) script_keys({kKeyEnter});
    script_keys({kKeyEnter});
    if (warnings > 0) script_keys({'n'});
    std::string last_message;
    script_on_key([&] { last_message = row_text(12).substr(11, 44); });
    try {
        generate_procedure_file(run);
    } catch (const ScriptExhausted&) {
        ADD_FAILURE() << "the run asked for more keys than expected";
    }
    script_on_key({});
    EXPECT_EQ(keys_left(), 0);
    if (warnings > 0) {
        std::string told = settings.mend ? "Not mended: " + std::to_string(warnings) + " (--check --mend)"
                                         : "Warnings: " + std::to_string(warnings) + ". Write it mended? (Y/N) ";
        told.resize(44, ' ');
        EXPECT_EQ(last_message, told);
    }
    std::fclose(run.data_file);
    run.data_file = nullptr;
    return read_file(output_path);
}

std::vector<std::string> gen_arguments(const Settings3& settings, const std::string& output_path,
                                       const std::string& data_name) {
    std::vector<std::string> args = {"-v", settings.variable_prefix, "-p", settings.procedure_prefix,
                                     "-d", settings.default_date};
    if (!output_path.empty()) args.insert(args.begin(), {"-o", output_path});
    if (!settings.format_file.empty()) {
        args.push_back("-f");
        args.push_back(settings.format_file);
    }
    if (settings.mend) args.push_back("--mend");
    args.push_back(data_name);
    return args;
}

// The warnings of scriblet-gen --check (with --mend, --check --mend), one a line.
int check_count(const std::string& dir, const std::string& data_name, const Settings3& settings) {
    std::vector<std::string> args = gen_arguments(settings, "", data_name);
    args.insert(args.begin(), "--check");
    GenResult checked = run_gen(args, dir);
    EXPECT_TRUE(checked.status == 0 || checked.status == 3) << checked.err;
    return static_cast<int>(std::count(checked.out.begin(), checked.out.end(), '\n'));
}

// Both programs on one data file, in its own directory; the outputs go elsewhere. The
// interactive run tells the count of warnings that --check gives.
void expect_same_file(const std::string& dir, const std::string& data_name,
                      const Settings3& settings) {
    std::string out = temp_dir();
    int warnings = check_count(dir, data_name, settings);
    std::string interactive;
    {
        InDirectory in(dir);
        ASSERT_TRUE(in.ok()) << dir;
        interactive = interactive_file(data_name, settings, out + "/INTER.PRG", warnings);
    }
    ASSERT_FALSE(interactive.empty()) << "the interactive run wrote nothing";
    GenResult batch = run_gen(gen_arguments(settings, out + "/BATCH.PRG", data_name), dir);
    ASSERT_EQ(batch.status, 0) << batch.err;
    std::string written = read_file(out + "/BATCH.PRG");
    EXPECT_EQ(written.size(), interactive.size());
    EXPECT_TRUE(written == interactive) << "the files differ";
    // The file is the file: standard output carries the same bytes.
    GenResult piped = run_gen(gen_arguments(settings, "-", data_name), dir);
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(piped.out == interactive) << "standard output differs";
}

TEST(SameGeneration, ExampleWithEverySetting) {
    const std::string examples = std::string(SCRIBLET_SOURCE_DIR) + "/examples";
    const Settings3 cases[] = {
        {},
        {"X", "CU", "CTOD(\"01/01/90\")", ""},
        {"", "", "DATE()", ""},                // the fields as their own variables
        {"MMMM", "ABCD", "DATE()", ""},        // too long: the error list
        {"M", "", "DATE()", "NOPE.FMT"},       // no format file: the four bodies empty
        {"M", "", "DATE()", "", true},         // the format file as dBase reads it
        {"", "CU", "DATE()", "NOPE.FMT", true},
    };
    for (const Settings3& settings : cases) {
        SCOPED_TRACE("-v '" + settings.variable_prefix + "' -p '" + settings.procedure_prefix +
                     "' -d '" + settings.default_date + "' -f '" + settings.format_file + "'" +
                     (settings.mend ? " --mend" : ""));
        expect_same_file(examples, "customer", settings);
    }
}

// Every data file of the shared test data that the header reader accepts, with its own
// format file when it has one of the same name.
TEST(SameGeneration, EveryAcceptedSharedFile) {
    std::vector<SharedFile> files = shared_files("dbf");
    if (files.empty()) GTEST_SKIP() << "../shared/testdata is not here";
    int compared = 0;
    for (const SharedFile& file : files) {
        SCOPED_TRACE(file.relative);
        if (!dbf_header_accepted(file.path)) continue;
        expect_same_file(directory_of(file.path), base_name(file.path), {});
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// The shared format files, each with the table it was written for.
TEST(SameGeneration, SharedFormatFilesWithTheirTables) {
    std::vector<std::string> tables;
    std::vector<SharedFile> formats = shared_files("fmt", &tables);
    if (formats.empty()) GTEST_SKIP() << "../shared/testdata is not here";
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (tables[i].empty()) continue;
        std::string table = shared_testdata(tables[i]);
        if (table.empty()) continue;
        SCOPED_TRACE(formats[i].relative);
        if (!dbf_header_accepted(table)) continue;
        Settings3 settings;
        settings.format_file = formats[i].path;
        expect_same_file(directory_of(table), base_name(table), settings);
        settings.mend = true;
        expect_same_file(directory_of(table), base_name(table), settings);
    }
}

}  // namespace
