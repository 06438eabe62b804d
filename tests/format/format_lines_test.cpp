// The units the writers and the checks share: each piece of the format file as a
// FormatLine, and the run's one field index, exact or ignoring case.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "format/format_rules.h"
#include "format/variable_names.h"
#include "procedure_fixture.h"

namespace {

struct Unit {
    long line;
    bool continued;
    std::size_t stop;         // kNoPosition for none
    std::size_t screen_stop;
    std::string token;
    int field;
};

std::vector<Unit> units_of(const RunState& run, std::string text) {
    VariableNames names(run);
    std::FILE* file = fmemopen(text.data(), text.size(), "r");
    EXPECT_NE(file, nullptr);
    std::vector<Unit> units;
    if (file == nullptr) return units;
    FormatLineReader reader(file, run, names);
    FormatLine line;
    while (reader.next(line))
        units.push_back({line.line, line.continued, line.stop, line.screen_stop, std::string(line.token), line.field});
    std::fclose(file);
    return units;
}

constexpr std::size_t kNone = kNoPosition;

TEST(FormatLines, EachPieceWorkedOutOnce) {
    auto run = run_with_fields({{"NAME", 'C', 20}, {"name", 'C', 5}, {"CITY", 'C', 15}});
    std::snprintf(run->alias_prefix, sizeof run->alias_prefix, "%s", "CUST->");
    struct Case {
        const char* what;
        std::string text;
        std::vector<Unit> units;
    };
    const std::string long_line = "@ 1,1 SAY '" + std::string(kFormatReadMax, 'x') + "'\n";
    const Case cases[] = {
        {"a GET: both sets stop at its G, the token names the field exactly",
         "@ 3,20 GET CUST->NAME PICTURE 'X'\r\n", {{1, false, 7, 7, "CUST->NAME", 0}}},
        {"the second field of a name alike in other letters is found by its own spelling",
         "@ 3,20 GET CUST->name\n", {{1, false, 7, 7, "CUST->name", 1}}},
        {"a token that names no field exactly", "@ 3,20 GET CUST->City\n", {{1, false, 7, 7, "CUST->City", -1}}},
        {"a T first: DISPSCRN stops there, the others at the S after it", "@ 1,1 TO 2,2\n@ T SAY 'x'\n",
         {{1, false, kNone, 6, "", -1}, {2, false, 4, 2, "", -1}}},
        {"no stop letter before the line feed; a last line without one", "@ 1,1 say 'x'\n@ 2,2 GET\n",
         {{1, false, kNone, kNone, "", -1}, {2, false, 6, 6, "", -1}}},
        {"a line longer than one read comes in pieces of one line number", long_line + "@ 2,2 GET CUST->CITY\n",
         {{1, false, 6, 6, "", -1}, {1, true, kNone, kNone, "", -1}, {2, false, 6, 6, "CUST->CITY", 2}}},
    };
    for (const Case& c : cases) {
        std::vector<Unit> got = units_of(*run, c.text);
        ASSERT_EQ(got.size(), c.units.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const Unit& want = c.units[i];
            EXPECT_EQ(got[i].line, want.line) << c.what << ", piece " << i;
            EXPECT_EQ(got[i].continued, want.continued) << c.what << ", piece " << i;
            EXPECT_EQ(got[i].stop, want.stop) << c.what << ", piece " << i;
            EXPECT_EQ(got[i].screen_stop, want.screen_stop) << c.what << ", piece " << i;
            EXPECT_EQ(got[i].token, want.token) << c.what << ", piece " << i;
            EXPECT_EQ(got[i].field, want.field) << c.what << ", piece " << i;
        }
    }
}

// One index answers both questions: the first field of a name in table order, exactly
// or ignoring case, whatever the other fields that share its slot.
TEST(FormatLines, OneFieldIndexExactOrIgnoringCase) {
    auto run = run_with_fields({{"name", 'C', 5}, {"NAME", 'C', 5}, {"Name", 'C', 5}, {"CITY", 'C', 5}});
    VariableNames names(*run);
    struct Case {
        const char* name;
        int exact;
        int ignoring_case;
    };
    const Case cases[] = {
        {"name", 0, 0}, {"NAME", 1, 0}, {"Name", 2, 0}, {"nAME", -1, 0},
        {"CITY", 3, 3}, {"city", -1, 3}, {"TOWN", -1, -1}, {"NAMELONGERTHANANY", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names.find_exact(c.name), c.exact) << c.name;
        EXPECT_EQ(names.find_field(c.name), c.ignoring_case) << c.name;
    }
}

// A logical field is blanked 3 wide by the textual rules' template and 1 wide, as @ SAY
// shows it, under --mend; F is a number to the mend alone.
TEST(FormatLines, BlankWidthByType) {
    struct Case {
        char type;
        unsigned char length;
        int textual;
        int mended;
    };
    const Case cases[] = {
        {'D', 8, 8, 8}, {'M', 10, 5, 5}, {'L', 1, 3, 1}, {'N', 12, 12, 12},
        {'N', 0, 0, 0}, {'F', 9, kNoBlankWidth, 9}, {'C', 20, kNoBlankWidth, kNoBlankWidth},
    };
    for (const Case& c : cases) {
        FieldDescriptor field;
        field.type = c.type;
        field.length = c.length;
        EXPECT_EQ(blank_width(field, false), c.textual) << c.type;
        EXPECT_EQ(blank_width(field, true), c.mended) << c.type;
    }
}

}  // namespace
