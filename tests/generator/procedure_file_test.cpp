// The whole procedure file: the error list, the fixed procedures' prefixes, and golden
// files for the worked examples and the example customer table.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "child.h"
#include "procedure_fixture.h"
#include "files_support.h"
#include "generator/generation.h"
#include "generator/held_body.h"
#include "golden.h"

namespace {

struct RecordingReport final : GenerationReport {
    void format_file_missing(const char* message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

std::string procedure_file(const RunState& run, RecordingReport& report) {
    return written([&](ProcedureWriter& out) { write_procedure_file(run, VariableNames(run), out, report); });
}

void set(char* field, std::size_t size, const std::string& value) {
    std::snprintf(field, size, "%s", value.c_str());
}
#define SET(field, value) set(field, sizeof field, value)

TEST(ErrorList, ListsPrefixedNamesLongerThanEleven) {
    struct Case {
        const char* prefix;
        std::vector<FieldLayout> fields;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"M", {{"CUSTNUMBER", 'C', 6}}, {}},
        {"MM", {{"CUSTNUMBER", 'C', 6}}, {"MMCUSTNUMBER"}},
        {"", {{"ABCDEFGHIJK", 'C', 6}}, {}},
        {"ABCD", {{"CUSTNAM", 'C', 6}, {"CUSTNAME", 'C', 6}}, {"ABCDCUSTNAME"}},
        // Memo fields have no variable, yet they are measured like the rest.
        {"MM", {{"LONGNOTES1", 'M', 10}}, {"MMLONGNOTES1"}},
        {"MM",
         {{"BALANCEDUE", 'N', 8}, {"NAME", 'C', 5}, {"CUSTNUMBER", 'C', 6}, {"X", 'X', 1}},
         {"MMBALANCEDUE", "MMCUSTNUMBER"}},
        {"M", {}, {}},
    };
    for (const Case& c : cases) {
        auto run = run_with_fields(c.fields, c.prefix);
        std::string expected;
        if (!c.listed.empty()) {
            expected = "\n**** ERROR LIST-  VARIABLES CREATED WITH NAMES TO LONG:\n";
            for (const std::string& name : c.listed) expected += "** " + name + "\n";
            expected += "**** END OF ERROR LIST\n\n";
        }
        EXPECT_EQ(written([&](ProcedureWriter& out) { write_error_list(*run, VariableNames(*run), out); }),
                  crlf(expected))
            << "prefix " << c.prefix << ", " << c.fields.size() << " fields";
        for (int i = 0; i < run->field_table.count; ++i) {
            bool listed = false;
            for (const std::string& name : c.listed)
                listed = listed || name == c.prefix + c.fields[static_cast<std::size_t>(i)].name;
            EXPECT_EQ(VariableNames(*run).name_too_long(i), listed) << c.fields[static_cast<std::size_t>(i)].name;
        }
    }
}

TEST(FixedProcedures, ProcedurePrefixIsCopiedIntoEveryCall) {
    struct Case {
        const char* prefix;
        std::vector<std::string> addrec_lines;  // some of ADDREC's lines, in order
        std::vector<std::string> edit_lines;
    };
    const Case cases[] = {
        {"", {"PROCEDURE ADDREC", "** DO PUBLIC   **THIS LINE IS NECCASARY IF NOT ALREADY IN CALLER'S FILE"},
         {"PROCEDURE EDIT", "DO DISPSCRN"}},
        {"CU",
         {"PROCEDURE CUADDREC",
          "** DO CUPUBLIC   **THIS LINE IS NECCASARY IF NOT ALREADY IN CALLER'S FILE",
          "DO CUDISPSCRN", "DO CUBLANK", "  DO CUEDITDATA", "  DO CUBUF2REC"},
         {"PROCEDURE CUEDIT", "DO CUDISPSCRN", "DO CUDISPDAT", "      DO CUDISPDAT",
          "      DO CUREC2BUF", "         DO CUEDITDATA", "         DO CUBUF2REC"}},
        // The prefix is text, never a template of its own.
        {"%s", {"PROCEDURE %sADDREC"}, {"PROCEDURE %sEDIT", "DO %sDISPSCRN"}},
    };
    for (const Case& c : cases) {
        auto run = run_with_fields({});
        SET(run->settings.procedure_prefix, c.prefix);
        auto in_order = [&](const std::string& text, const std::vector<std::string>& lines) {
            std::size_t at = 0;
            for (const std::string& line : lines) {
                std::size_t found = text.find(crlf(line + "\n"), at);
                EXPECT_NE(found, std::string::npos) << "prefix " << c.prefix << ": " << line;
                if (found == std::string::npos) return;
                EXPECT_TRUE(found == 0 || text[found - 1] == '\n') << line;
                at = found + line.size();
            }
        };
        std::string addrec = written([&](ProcedureWriter& out) { write_addrec(*run, VariableNames(*run), out); });
        std::string edit = written([&](ProcedureWriter& out) { write_edit(*run, VariableNames(*run), out); });
        in_order(addrec, c.addrec_lines);
        in_order(edit, c.edit_lines);
        EXPECT_EQ(addrec.rfind(crlf("RETURN\n" + kSeparatorLine + "\n")),
                  addrec.size() - 58);
        EXPECT_EQ(edit.rfind(crlf("RETURN\n" + kSeparatorLine + "\n")), edit.size() - 58);
    }
}

// The worked example of the field-list procedures; its format file is missing, so the
// four format procedures are empty and the missing file is told of once.
TEST(ProcedureFileGolden, FieldListExampleWithoutFormatFile) {
    auto run = run_with_fields(worked_example_fields());
    std::string dir = temp_dir();
    SET(run->settings.format_file_name, dir + "/CUSTOMER.FMT");
    SET(run->alias_prefix, "CUSTOMER->");
    RecordingReport report;
    std::string file = procedure_file(*run, report);
    expect_golden("prg/field_list_example.prg", file);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0], "FORMAT FILE " + dir + "/CUSTOMER.FMT NOT FOUND");

    const std::string empty_bodies = crlf(
        "PROCEDURE EDITDATA\n**\n** EDIT BUFFER\n**\nREAD\nRETURN\n" + kSeparatorLine +
        "\nPROCEDURE DISPSCRN\n**\n** DISPLAY SCREEN FOR FIELD LAYOUT\n**\nCLEAR\nRETURN\n" +
        kSeparatorLine + "\nPROCEDURE BLNKDISP\n**\n** BLANK FIELD ON DISPLAY\n**\nRETURN\n" +
        kSeparatorLine + "\nPROCEDURE DISPDAT\n**\n** DISPLAY DATA IN RECORD\n**\nRETURN\n" +
        std::string(37, '*') + "\n***     END OF PROCEDURE FILE     ***\n" +
        std::string(37, '*') + "\n");
    ASSERT_GE(file.size(), empty_bodies.size());
    EXPECT_EQ(file.substr(file.size() - empty_bodies.size()), empty_bodies);
}

// The worked example of the format-file procedures: each of the four reads the file
// from its first line.
TEST(ProcedureFileGolden, FormatFileExample) {
    auto run = run_with_fields(format_example_fields());
    std::string dir = temp_dir();
    std::string format = write_temp_file(dir, "CUSTOMER.FMT", kFormatExampleText);
    SET(run->settings.format_file_name, format);
    SET(run->alias_prefix, "CUSTOMER->");
    RecordingReport report;
    int descriptors = open_descriptors();
    expect_golden("prg/format_example.prg", procedure_file(*run, report));
    EXPECT_EQ(open_descriptors(), descriptors);
    EXPECT_TRUE(report.messages.empty());
}

// A run whose format file makes bodies too large for their block, so that the later
// three go to temporary files.
auto run_with_held_bodies() {
    auto run = run_with_fields(format_example_fields());
    std::string text;
    while (text.size() < 3 * 65536) text += kFormatExampleText;
    SET(run->settings.format_file_name, write_temp_file(temp_dir(), "CUSTOMER.FMT", text));
    SET(run->alias_prefix, "CUSTOMER->");
    return run;
}

// Bodies too large for their block go to a temporary file; where no temporary file can
// be written (here a file size limit of 0), each is made again from a second reading
// of the format file, and the procedure file is the same byte for byte.
TEST(ProcedureFile, HeldBodiesLostToTheirTemporaryFileAreMadeAgain) {
    auto run = run_with_held_bodies();
    RecordingReport report;
    const std::string expected = procedure_file(*run, report);
    ASSERT_GT(expected.size(), 6 * 65536u);
    std::string failure = run_in_child(false, [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) return std::string("no file size limit");
        RecordingReport child_report;
        return procedure_file(*run, child_report) == expected ? std::string() : std::string("differs");
    });
    EXPECT_EQ(failure, "");
}

// Bodies held in temporary files and released while a generation's releases are alive
// are closed on threads of their own: the file is the same byte for byte, and every
// temporary file is closed once the releases end.
TEST(ProcedureFile, HeldBodiesReleasedBehindAreAllClosedWhenTheReleasesEnd) {
    auto run = run_with_held_bodies();
    RecordingReport report;
    const std::string expected = procedure_file(*run, report);
    ASSERT_GT(expected.size(), 6 * 65536u);
    int descriptors = open_descriptors();
    for (int round = 0; round < 2; ++round) {
        std::string file;
        {
            HeldBodyReleases releases;
            file = procedure_file(*run, report);
            {
                HeldBodyReleases nested;  // the outer one joins
            }
        }
        EXPECT_EQ(file, expected) << round;
        EXPECT_EQ(open_descriptors(), descriptors) << round;
    }
}

// The procedure file as the programs write it, its writes and the held bodies' made
// behind: the same bytes as in memory, every thread's descriptor closed. Under a size
// limit the failed write is told with its reason, the old file stays, nothing is left.
TEST(ProcedureFile, WrittenBehindIsTheSameFileAndAFailedWriteIsTold) {
    auto run = run_with_held_bodies();
    RecordingReport report;
    const std::string expected = procedure_file(*run, report);
    ASSERT_GT(expected.size(), 6 * 65536u);
    const std::string folder = temp_dir();
    const std::string target = folder + "/OUT.PRG";
    struct Case {
        rlim_t size_limit;
        WriteResult::Outcome outcome;
        int error;
    };
    for (const Case& c : {Case{RLIM_INFINITY, WriteResult::kWritten, 0}, Case{4 * 65536, WriteResult::kNotWritten, EFBIG},
                          Case{RLIM_INFINITY, WriteResult::kWritten, 0}}) {
        write_temp_file(folder, "OUT.PRG", "old procedures\r\n");
        std::string failure = run_in_child(false, [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{c.size_limit, RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no size limit");
            int descriptors = open_descriptors();
            RecordingReport child_report;
            const VariableNames names(*run);
            WriteResult result = write_output_file(target.c_str(), [&](OutputSink& sink, int& error) {
                return write_procedure_output(*run, names, child_report, sink, error);
            });
            if (result.outcome != c.outcome || result.error != c.error)
                return "outcome " + std::to_string(result.outcome) + ", error " + std::to_string(result.error);
            return open_descriptors() == descriptors ? std::string() : std::string("a descriptor left open");
        });
        EXPECT_EQ(failure, "") << c.size_limit;
        bool written = c.outcome == WriteResult::kWritten;
        EXPECT_TRUE(contents(target) == (written ? expected : std::string("old procedures\r\n"))) << c.size_limit;
        EXPECT_EQ(entries(folder), std::vector<std::string>{"OUT.PRG"});
    }
}

// No format file on purpose: the four procedures are empty whether the file is there
// or not, and nothing is told.
TEST(ProcedureFile, NoFormatFileWantedLeavesTheFormatProceduresEmptyAndTellsNothing) {
    auto missing = run_with_fields(format_example_fields());
    std::string dir = temp_dir();
    SET(missing->settings.format_file_name, dir + "/MISSING.FMT");
    SET(missing->alias_prefix, "CUSTOMER->");
    RecordingReport told;
    const std::string without_format = procedure_file(*missing, told);
    ASSERT_EQ(told.messages.size(), 1u);

    for (const char* format_name : {"CUSTOMER.FMT", "MISSING.FMT"}) {
        auto run = run_with_fields(format_example_fields());
        write_temp_file(dir, "CUSTOMER.FMT", kFormatExampleText);
        SET(run->settings.format_file_name, dir + "/" + format_name);
        SET(run->alias_prefix, "CUSTOMER->");
        run->settings.no_format_file = true;
        RecordingReport report;
        EXPECT_EQ(procedure_file(*run, report), without_format) << format_name;
        EXPECT_TRUE(report.messages.empty()) << format_name;
    }
}

TEST(ProcedureFileGolden, ExampleCustomerTable) {
    struct Case {
        const char* golden;
        const char* variable_prefix;
        const char* procedure_prefix;
        const char* default_date;
    };
    const Case cases[] = {
        {"prg/customer.prg", "M", "", "DATE()"},
        {"prg/customer_no_prefixes.prg", "", "", "DATE()"},
        // ABCDCREDITLIM is thirteen characters: the error list appears.
        {"prg/customer_long_prefixes.prg", "ABCD", "CUST", "CTOD('01/01/90')"},
    };
    const std::string examples = std::string(SCRIBLET_SOURCE_DIR) + "/examples/";
    for (const Case& c : cases) {
        auto run = std::make_unique<RunState>();
        std::FILE* data = std::fopen((examples + "CUSTOMER.DBF").c_str(), "rb");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(read_dbf_header(data, run->header, run->field_table), 11);
        std::fclose(data);
        SET(run->alias_prefix, "CUSTOMER->");
        SET(run->settings.format_file_name, examples + "CUSTOMER.FMT");
        SET(run->settings.variable_prefix, c.variable_prefix);
        SET(run->settings.procedure_prefix, c.procedure_prefix);
        SET(run->settings.default_date, c.default_date);
        RecordingReport report;
        expect_golden(c.golden, procedure_file(*run, report));
        EXPECT_TRUE(report.messages.empty()) << c.golden;
    }
}

}  // namespace
