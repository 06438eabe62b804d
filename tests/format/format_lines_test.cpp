// The units the writers and the checks share: each piece of the format file as a
// FormatLine, and the run's one field index, exact or ignoring case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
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

// The text-mode rules told the slow way: CR LF read as LF, Ctrl-Z the end, pieces cut
// at each line feed and after 1022 characters.
std::vector<std::string> pieces_by_bytes(const std::string& bytes) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != 26; ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        pieces.back() += bytes[i];
        if (bytes[i] == '\n' || pieces.back().size() == kFormatReadMax) pieces.emplace_back();
    }
    if (pieces.back().empty()) pieces.pop_back();
    return pieces;
}

std::size_t first_of(std::string_view text, std::string_view letters) {
    std::size_t at = text.find_first_of(letters);
    return at == std::string_view::npos ? kNoPosition : at;
}

// The reader finds each piece's end, its first stop letter and the first place the
// alias may begin at in one search, and the rest by whole blocks of its buffer: over
// a file of lines with the letters, blanks, aliases, clauses and line ends that count
// at every place, long enough to cross the reader's block three times at shifting
// places, every piece is what the text-mode rules cut, with the stops, token and field
// found in it byte by byte, and the alias and clauses as the searches of the piece on
// its own find them. Once for an alias that begins with a letter that is no stop, once
// for one that begins with a stop letter, so that it may begin at the stop itself.
// An alias but for its last byte after a stop, whatever follows it in the line.
TEST(FormatLines, EachPieceAsTheRulesFindItByteByByte) {
    for (std::string_view alias : {"CUST->", "Sc->"}) {
        auto run = run_with_fields({{"NAME", 'C', 20}, {"CITY", 'C', 15}});
        std::snprintf(run->alias_prefix, sizeof run->alias_prefix, "%.*s", static_cast<int>(alias.size()), alias.data());
        VariableNames names(*run);
        const std::string ends[] = {"\n", "\r\n", "\r\r\n", "\n\r"};
        const std::string pieces[] = {"S",         "G",        "T",        "TG",          "GET CUST->NAME", "G  cust->CITY ",
                                      "\r",        "  ",       "CUST-",    " RANGE 1,2",  "GET X VALID ",   "G 'a RANGE' WHEN",
                                      "G \"'\" when", "SAY CUST->", std::string(1, '\0'), "Sc->NAME", "G sC->CITY", "TSc-",
                                      "SAY CUST-",  "G Sc-"};
        std::string bytes;
        for (std::size_t round = 0; bytes.size() < 3 * 65536; ++round) {
            for (std::size_t length : {0, 1, 15, 16, 17, 31, 47, 63, 64, 65, 1021, 1022, 1023, 1030}) {
                for (const std::string& piece : pieces) {
                    std::size_t last = length < piece.size() ? 0 : length - piece.size();
                    // Every place in a short line; in a long one its start, middle and end.
                    for (std::size_t at = 0; at <= last;
                         at = length < 70 || at == last ? at + 1 : std::min(at + last / 2 + 1, last)) {
                        std::string line(length, 'x');
                        line.replace(at, std::min(piece.size(), length), piece.substr(0, length));
                        bytes += line + ends[(round + at + length) % std::size(ends)];
                    }
                }
            }
            bytes += std::string(round % 61, 'y') + "\n";  // the next round lands elsewhere in the block
        }
        bytes += "@ 1,1 GET CUST->CITY";  // no line feed at the end
        const std::vector<std::string> want = pieces_by_bytes(bytes + "\x1a@ 2,2 GET CUST->NAME\n");

        std::string copy = bytes + "\x1a@ 2,2 GET CUST->NAME\n";
        std::FILE* file = fmemopen(copy.data(), copy.size(), "r");
        ASSERT_NE(file, nullptr);
        FormatLineReader reader(file, *run, names);
        FormatLine line;
        std::size_t i = 0;
        for (; reader.next(line) && i < want.size(); ++i) {
            ASSERT_EQ(line.piece, want[i]) << alias << ", piece " << i;
            std::string_view text = line.text;
            ASSERT_EQ(text, strip_line_end(want[i])) << alias << ", piece " << i;
            ASSERT_EQ(line.stop, first_of(text, "SG")) << alias << ", piece " << i << ": " << text;
            ASSERT_EQ(line.screen_stop, first_of(text, "SGT")) << alias << ", piece " << i << ": " << text;
            std::string token;
            if (line.stop != kNoPosition && text[line.stop] == 'G') {
                std::size_t from = text.find(' ', line.stop);
                from = from == std::string_view::npos ? text.size() : text.find_first_not_of(' ', from);
                from = from == std::string_view::npos ? text.size() : from;
                token = text.substr(from, text.find(' ', from) - from);
            }
            ASSERT_EQ(line.token, token) << alias << ", piece " << i << ": " << text;
            int field = token.size() > alias.size() ? names.find_exact(std::string_view(token).substr(alias.size())) : -1;
            ASSERT_EQ(line.field, field) << alias << ", piece " << i << ": " << text;
            // The alias and the clauses as the searches of a text on its own find them.
            std::string_view unfed = without_line_feed(line.piece);
            ASSERT_EQ(line.alias, line.stop == kNoPosition ? kNoPosition : find_alias(unfed, line.stop, alias))
                << alias << ", piece " << i << ": " << text;
            std::string_view clauses = line.stop != kNoPosition && text[line.stop] == 'G' && unfed.size() - line.stop >= 3
                                           ? unfed.substr(line.stop + 3)
                                           : std::string_view();
            ASSERT_EQ(line.say_clauses, clauses.substr(0, say_clause_length(clauses)))
                << alias << ", piece " << i << ": " << text;
        }
        EXPECT_EQ(i, want.size()) << alias;
        EXPECT_FALSE(reader.next(line)) << alias;
        std::fclose(file);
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
