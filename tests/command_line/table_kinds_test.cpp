// Tables of dBase IV and 5, FoxPro, FoxBASE and Visual FoxPro: each generates the file
// its dBase III twin generates, the twin holding each field as dBase III holds it; a
// field no dBase III procedure holds stops the table and no other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line_support.h"

namespace {

constexpr unsigned char kSystem = 0x01;  // Visual FoxPro's flag of a system field

struct KindCase {
    const char* what;
    unsigned char first_byte;
    std::vector<FieldLayout> fields;
    unsigned char twin_first_byte;
    std::vector<FieldLayout> twin;  // as a dBase III table holds them
};

// A SAY and a GET for every field of the table, the system field's too.
std::string format_for(const std::vector<FieldLayout>& fields) {
    std::string format;
    int row = 1;
    for (const FieldLayout& field : fields) {
        std::string at = "@ " + std::to_string(row++);
        format += at + ",5 SAY '" + field.name + "'\r\n" + at + ",20 GET T->" + field.name + "\r\n";
    }
    return format;
}

// The procedure file on standard output, and the warnings before it.
GenResult generated(unsigned char first_byte, const std::vector<FieldLayout>& fields, const std::string& format,
                      const std::vector<std::string>& options) {
    std::string dir = temp_dir();
    DbfLayout layout;
    layout.version = first_byte;
    layout.fields = fields;
    layout.back_link = first_byte >= 0x30 && first_byte <= 0x32;
    write_temp_file(dir, "t.dbf", dbf_bytes(layout));
    write_temp_file(dir, "t.fmt", format);
    // Memo files of either kind, in small letters as Harbour names them.
    write_temp_file(dir, "t.dbt", "");
    write_temp_file(dir, "t.fpt", "");
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-o", "-", "t"});
    GenResult result = run_gen(args, dir);
    EXPECT_EQ(result.status, 0) << result.err;
    return result;
}

TEST(TableKinds, EachKindGeneratesWhatItsDbaseIIITwinGenerates) {
    const KindCase cases[] = {
        {"dBase IV: a float, a binary memo", 0x8B,
         {{"NAME", 'C', 20}, {"PRICE", 'F', 10, 3}, {"SEEN", 'D', 8}, {"OK", 'L', 1}, {"NOTES", 'M', 10},
          {"SCAN", 'B', 10}},
         0x83,
         {{"NAME", 'C', 20}, {"PRICE", 'N', 10, 3}, {"SEEN", 'D', 8}, {"OK", 'L', 1}, {"NOTES", 'M', 10},
          {"SCAN", 'M', 10}}},
        {"dBase 5: a binary memo first", 0x7B, {{"SCAN", 'B', 10}, {"QTY", 'N', 5}}, 0x83,
         {{"SCAN", 'M', 10}, {"QTY", 'N', 5}}},
        {"FoxPro: general and picture memos", 0xF5,
         {{"NAME", 'C', 20}, {"RATE", 'F', 8, 2}, {"LOGO", 'G', 10}, {"PHOTO", 'P', 10}, {"NOTES", 'M', 10}},
         0x83,
         {{"NAME", 'C', 20}, {"RATE", 'N', 8, 2}, {"LOGO", 'M', 10}, {"PHOTO", 'M', 10}, {"NOTES", 'M', 10}}},
        {"FoxBASE", 0xFB, {{"NAME", 'C', 20}, {"RATE", 'F', 8, 2}, {"OK", 'L', 1}}, 0x03,
         {{"NAME", 'C', 20}, {"RATE", 'N', 8, 2}, {"OK", 'L', 1}}},
        {"Visual FoxPro: a blob memo, a system field among the others", 0x30,
         {{"NAME", 'C', 20, 0, 0x02}, {"_NullFlags", '0', 1, 0, 0x05}, {"AMOUNT", 'N', 10, 2}, {"BLOB", 'W', 4},
          {"LOGO", 'G', 4}},
         0x83, {{"NAME", 'C', 20}, {"AMOUNT", 'N', 10, 2}, {"BLOB", 'M', 4}, {"LOGO", 'M', 4}}},
        {"Visual FoxPro with autoincrement", 0x31, {{"NAME", 'C', 20}, {"_NullFlags", '0', 1, 0, kSystem}}, 0x03,
         {{"NAME", 'C', 20}}},
        {"Visual FoxPro with varchar", 0x32, {{"RATE", 'F', 12, 4}, {"_NullFlags", '0', 1, 0, kSystem}}, 0x03,
         {{"RATE", 'N', 12, 4}}},
    };
    const std::vector<std::vector<std::string>> runs = {
        {"--no-format"}, {}, {"--mend"}, {"--mend", "-v", "", "-p", "T"}};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string format = format_for(c.fields);
        for (const std::vector<std::string>& options : runs) {
            SCOPED_TRACE(options.empty() ? "a format file" : options[0] + (options.size() > 1 ? " with prefixes" : ""));
            GenResult file = generated(c.first_byte, c.fields, format, options);
            GenResult twin = generated(c.twin_first_byte, c.twin, format, options);
            EXPECT_EQ(file.out, twin.out);
            EXPECT_EQ(file.err, twin.err);
            EXPECT_EQ(file.out.find("_NULLFLAGS"), std::string::npos) << "a system field is passed over";
        }
    }
}

// A field of a kind no dBase III procedure holds: the table is refused with its name and
// letter, the other tables of the run go on, and the listing shows it as stored.
TEST(TableKinds, AFieldNoProcedureHoldsStopsItsTableOnly) {
    struct Refused {
        unsigned char first_byte;
        char type;
    } cases[] = {
        {0x30, 'I'}, {0x30, 'Y'}, {0x30, 'T'}, {0x30, 'B'}, {0x31, 'I'}, {0x32, 'V'},
        {0x32, 'Q'}, {0xF5, 'B'}, {0x8B, 'n'}, {0xFB, '@'},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(std::string("first byte ") + std::to_string(c.first_byte) + ", type " + c.type);
        std::string dir = temp_dir();
        DbfLayout cust;
        cust.version = c.first_byte;
        cust.fields = {{"NAME", 'C', 20}, {"ID", c.type, 4}};
        write_temp_file(dir, "cust.dbf", dbf_bytes(cust));
        DbfLayout good;
        good.fields = {{"NAME", 'C', 20}};
        write_temp_file(dir, "good.dbf", dbf_bytes(good));
        std::string told = std::string("scriblet-gen: cust.dbf: field ID is of type ") + c.type +
                           ", which a dBase III procedure cannot hold\n";
        for (const char* mode : {"--check", "--no-format"}) {
            GenResult result = run_gen({mode, "cust", "good"}, dir);
            EXPECT_EQ(result.status, 1) << mode;
            EXPECT_EQ(result.err, told) << mode;
        }
        EXPECT_FALSE(file_exists(dir + "/CUST.PRG"));
        EXPECT_TRUE(file_exists(dir + "/GOOD.PRG"));
        GenResult listing = run_gen({"--structure", "cust"}, dir);
        EXPECT_EQ(listing.status, 0);
        EXPECT_EQ(lines_of(listing.out).back(), "  2    ID            4        ");
    }
}

// The memo file is found by the table's kind, ignoring case as the data file is: --check
// warns when a table with memo fields has none beside it, and no output may be it.
TEST(TableKinds, TheMemoFileOfEachKind) {
    struct Case {
        const char* what;
        unsigned char first_byte;
        char type;          // of the second field
        const char* memo;   // the file beside the table, or ""
        const char* missing;  // the memo file --check misses, or ""
    } cases[] = {
        {"FoxPro without its memo file", 0xF5, 'M', "", "T.FPT"},
        {"FoxPro with one in small letters", 0xF5, 'G', "t.fpt", ""},
        {"FoxPro with no memo field", 0xF5, 'C', "", ""},
        {"Visual FoxPro without", 0x30, 'W', "", "T.FPT"},
        {"Visual FoxPro with", 0x32, 'P', "T.FPT", ""},
        {"dBase IV without", 0x8B, 'B', "", "T.DBT"},
        {"dBase IV with the other kind's", 0x8B, 'M', "t.fpt", "T.DBT"},
        {"dBase 5 with", 0x7B, 'M', "t.Dbt", ""},
        {"a dBase III table is checked as it always was", 0x83, 'M', "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = temp_dir();
        DbfLayout layout;
        layout.version = c.first_byte;
        layout.fields = {{"NAME", 'C', 10}, {"NOTES", c.type, 10}};
        write_temp_file(dir, "t.dbf", dbf_bytes(layout));
        std::string memo_bytes = "memos";
        if (c.memo[0] != '\0') write_temp_file(dir, c.memo, memo_bytes);
        GenResult checked = run_gen({"--check", "--no-format", "t"}, dir);
        if (c.missing[0] == '\0') {
            EXPECT_EQ(checked.status, 0);
            EXPECT_EQ(checked.out, "");
        } else {
            EXPECT_EQ(checked.status, 3);
            EXPECT_EQ(checked.out, std::string("t.dbf: the table has memo fields and no memo file ") + c.missing +
                                       " beside it, so dBase and Harbour refuse to open it\n");
        }
        if (c.memo[0] == '\0' || c.missing[0] != '\0') continue;
        for (const char* mode : {"--structure", "--no-format"}) {
            GenResult onto = run_gen({mode, "--force", "-o", c.memo, "t"}, dir);
            EXPECT_EQ(onto.status, 1) << mode;
            EXPECT_EQ(onto.err, std::string("scriblet-gen: ") + c.memo + ": Output file is the memo file\n") << mode;
            EXPECT_EQ(read_file(dir + "/" + c.memo), memo_bytes);
        }
    }
}

}  // namespace
