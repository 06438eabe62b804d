// Bad format files: the procedure file stays whole and every line ends in CR LF
// whatever the format file holds.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "files_support.h"
#include "procedure_fixture.h"
#include "script_backend.h"
#include "ui/keys.h"

namespace {

using namespace std::string_literals;
using Names = std::vector<std::string>;

std::string closing_banner() {
    const std::string stars(37, '*');
    return stars + "\n***     END OF PROCEDURE FILE     ***\n" + stars + "\n";
}

struct RecordingReport final : GenerationReport {
    void format_file_missing(const char* message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// The run over the worked example's fields, reading the format file `name`.
std::unique_ptr<RunState> customer_run(const std::string& format_name) {
    auto run = run_with_fields(worked_example_fields());
    std::snprintf(run->settings.format_file_name, sizeof run->settings.format_file_name, "%s",
                  format_name.c_str());
    std::snprintf(run->alias_prefix, sizeof run->alias_prefix, "CUSTOMER->");
    return run;
}

// The four format-file procedures as they end the file, around the given bodies.
std::string format_procedures(const std::string& editdata, const std::string& dispscrn,
                              const std::string& blnkdisp, const std::string& dispdat) {
    const std::string separator = std::string(48, '*') + "\n";
    return crlf("PROCEDURE EDITDATA\n**\n** EDIT BUFFER\n**\n" + editdata + "READ\nRETURN\n" +
                separator + "PROCEDURE DISPSCRN\n**\n** DISPLAY SCREEN FOR FIELD LAYOUT\n**\nCLEAR\n" +
                dispscrn + "RETURN\n" + separator +
                "PROCEDURE BLNKDISP\n**\n** BLANK FIELD ON DISPLAY\n**\n" + blnkdisp + "RETURN\n" +
                separator + "PROCEDURE DISPDAT\n**\n** DISPLAY DATA IN RECORD\n**\n" + dispdat +
                "RETURN\n" + closing_banner());
}

std::string from_editdata(const std::string& file) {
    std::size_t at = file.find("PROCEDURE EDITDATA\r\n");
    return at == std::string::npos ? "" : file.substr(at);
}

bool every_line_feed_has_its_return(const std::string& file) {
    for (std::size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1))
        if (at == 0 || file[at - 1] != '\r') return false;
    return true;
}

// Bytes no format file would hold, the same on every run.
std::string junk(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 23);
    }
    return bytes;
}

TEST(BadFormatFile, EveryKindIsReadToItsEndAndNeverReported) {
    const std::string get = "@ 1,1 GET CUSTOMER->NAME";
    // One 10 MB line: its first read of 1022 characters is a GET line; the rest, read in
    // pieces of its own, holds no stop letter.
    const std::string long_line = get + " " + std::string(10 * 1024 * 1024, 'x') + "\n";
    const std::string first_piece_rest = " " + std::string(1022 - get.size() - 1, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        bool exact;  // the four bodies below are what the file must give
        std::string editdata, dispscrn, blnkdisp, dispdat;
    } cases[] = {
        {"only Ctrl-Z", "\x1a", true, "", "", "", ""},
        {"text after Ctrl-Z is not read", "\x1a" + get + "\n", true, "", "", "", ""},
        {"no line feed at all", get, true, "@ 1,1 GET MNAME\n", "",
         "@ 1,1 SAY SPACE(LEN(CUSTOMER->NAME))\n", "@ 1,1 SAY CUSTOMER->NAME\n"},
        {"NUL bytes are copied like any other", "@ 1,1 GET CUSTOMER->NA\0ME\n\0\0\0\n@ 2,2 SAY 'a\0b'\n"s, true,
         "@ 1,1 GET MNA\0ME\n"s, "@ 2,2 SAY 'a\0b'\n"s, "@ 1,1 SAY SPACE(LEN(CUSTOMER->NA\0ME))\n"s,
         "@ 1,1 SAY CUSTOMER->NA\0ME\n"s},
        {"one 10 MB line", long_line, true, "@ 1,1 GET MNAME" + first_piece_rest + "\n", "",
         "@ 1,1 SAY SPACE(LEN(CUSTOMER->NAME))\n", "@ 1,1 SAY CUSTOMER->NAME" + first_piece_rest + "\n"},
        {"binary junk", junk(256 * 1024), false, "", "", "", ""},
    };
    WorkingDirectory work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_temp_file(work.path(), "CUST.FMT", c.bytes);
        auto run = customer_run("CUST.FMT");
        RecordingReport report;
        std::string file = written([&](ProcedureWriter& out) { write_procedure_file(*run, VariableNames(*run), out, report); });
        EXPECT_TRUE(report.messages.empty()) << "a format file that exists is never reported";
        EXPECT_TRUE(every_line_feed_has_its_return(file));
        std::string tail = from_editdata(file);
        if (c.exact) {
            EXPECT_EQ(tail, format_procedures(c.editdata, c.dispscrn, c.blnkdisp, c.dispdat));
        } else {
            // Whatever the junk gave, the procedures that follow it are all there.
            EXPECT_NE(tail.find("PROCEDURE DISPSCRN\r\n"), std::string::npos);
            EXPECT_NE(tail.find("PROCEDURE BLNKDISP\r\n"), std::string::npos);
            EXPECT_NE(tail.find("PROCEDURE DISPDAT\r\n"), std::string::npos);
            const std::string end = crlf("RETURN\n" + closing_banner());
            EXPECT_EQ(tail.substr(tail.size() - std::min(tail.size(), end.size())), end);
        }
        // Every piece of 1022 characters gives at most one line of comparable length.
        EXPECT_LT(file.size(), 16 * 1024 + 4 * c.bytes.size() / 10);
    }
}

}  // namespace
