// scriblet-gen --json: the schema of the manual page, and the same figures and warnings
// as the text of --structure and --check, field by field and warning by warning, on the
// example and on every shared table.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ascii.h"
#include "command_line_support.h"
#include "cp437.h"
#include "dbf/structure.h"

namespace {

using nlohmann::json;

struct JsonRun {
    GenResult result;
    json array;
};

JsonRun run_json(const std::vector<std::string>& args, const std::string& cwd) {
    JsonRun run;
    run.result = run_gen(args, cwd);
    run.array = json::parse(run.result.out, nullptr, false);
    return run;
}

std::set<std::string> keys_of(const json& object) {
    std::set<std::string> keys;
    for (const auto& member : object.items()) keys.insert(member.key());
    return keys;
}

bool is_count(const json& value, unsigned long most) {
    return value.is_number_unsigned() && value.get<unsigned long>() <= most;
}

// One object as the manual gives it: a table's, with warnings under --check, or a
// file's that could not be read.
void expect_schema(const json& object, bool with_warnings) {
    ASSERT_TRUE(object.is_object()) << object.dump();
    if (object.contains("error")) {
        EXPECT_EQ(keys_of(object), (std::set<std::string>{"file", "error"}));
        EXPECT_TRUE(object["file"].is_string());
        EXPECT_TRUE(object["error"].is_string());
        return;
    }
    std::set<std::string> keys = {"file", "kind", "records", "last_update", "header_length", "record_length",
                                  "fields"};
    if (with_warnings) keys.insert("warnings");
    // A date only when the bytes make one; else null and the bytes.
    bool no_date = object["last_update"].is_null();
    if (no_date) keys.insert("last_update_bytes");
    EXPECT_EQ(keys_of(object), keys);
    EXPECT_TRUE(object["file"].is_string());
    EXPECT_TRUE(object["kind"].is_string());
    EXPECT_TRUE(is_count(object["header_length"], 0xFFFFul));
    EXPECT_TRUE(is_count(object["record_length"], 0xFFFFul));
    EXPECT_TRUE(is_count(object["records"], 0xFFFFFFFFul));
    if (no_date) {
        const json& bytes = object["last_update_bytes"];
        ASSERT_TRUE(bytes.is_array() && bytes.size() == 3) << bytes.dump();
        for (const json& byte : bytes) EXPECT_TRUE(is_count(byte, 255));
    } else {
        ASSERT_TRUE(object["last_update"].is_string());
        unsigned year = 0, month = 0, day = 0;
        char end = 0;
        std::string date = object["last_update"].get<std::string>();
        EXPECT_EQ(std::sscanf(date.c_str(), "%4u-%2u-%2u%c", &year, &month, &day, &end), 3) << date;
        EXPECT_EQ(date.size(), 10u);
    }
    ASSERT_TRUE(object["fields"].is_array());
    for (const json& field : object["fields"]) {
        ASSERT_TRUE(field.is_object());
        std::set<std::string> field_keys = {"name", "type", "width", "decimals"};
        // Only a system field says so, and then it says true.
        if (field.contains("system")) {
            EXPECT_EQ(field["system"], true);
            field_keys.insert("system");
        }
        EXPECT_EQ(keys_of(field), field_keys);
        EXPECT_TRUE(field["name"].is_string());
        EXPECT_TRUE(field["type"].is_string());
        EXPECT_TRUE(is_count(field["width"], 255));
        EXPECT_TRUE(is_count(field["decimals"], 255));
    }
    if (!with_warnings) return;
    ASSERT_TRUE(object["warnings"].is_array());
    for (const json& warning : object["warnings"]) {
        ASSERT_TRUE(warning.is_object());
        EXPECT_EQ(keys_of(warning), (std::set<std::string>{"file", "line", "rule", "text"}));
        EXPECT_TRUE(warning["file"].is_string());
        EXPECT_TRUE(warning["line"].is_null() || (warning["line"].is_number_unsigned() &&
                                                  warning["line"].get<unsigned long>() > 0));
        EXPECT_TRUE(warning["rule"].is_null() || (warning["rule"].is_number_unsigned() &&
                                                  warning["rule"].get<unsigned long>() > 0));
        EXPECT_TRUE(warning["text"].is_string());
    }
}

void expect_array_schema(const json& array, bool with_warnings, std::size_t objects) {
    ASSERT_TRUE(array.is_array()) << "not a JSON array";
    ASSERT_EQ(array.size(), objects);
    for (const json& object : array) expect_schema(object, with_warnings);
}

// A UTF-8 text back in bytes, each character through `byte_of` (a byte, or -1 for a
// character it has no byte for).
template <typename ByteOf>
std::string bytes_of(const std::string& utf8, ByteOf byte_of) {
    std::string bytes;
    const auto* text = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t at = 0;
    while (at < utf8.size()) {
        unsigned code = 0;
        int length = decode_utf8(text + at, utf8.size() - at, code);
        EXPECT_GT(length, 0) << "not UTF-8: " << utf8;
        if (length <= 0) break;
        int byte = byte_of(code);
        EXPECT_GE(byte, 0) << "U+" << std::hex << code << " has no byte in " << utf8;
        bytes += static_cast<char>(byte);
        at += static_cast<std::size_t>(length);
    }
    return bytes;
}

// A JSON string back in code page 437: each character the byte whose glyph it is, a
// control code the byte itself.
std::string cp437_of(const std::string& utf8) {
    return bytes_of(utf8, [](unsigned code) { return code < 0x80 ? static_cast<int>(code) : cp437_from_unicode(code); });
}

// The table's object against the listing of --structure: every line made again from the
// object's figures.
void expect_listing(const json& table, const std::string& listing) {
    std::vector<std::string> lines = lines_of(listing);
    const json& fields = table["fields"];
    ASSERT_EQ(lines.size(), 4 + fields.size()) << listing;
    std::string name_line = "Structure for database: ";
    ASSERT_EQ(lines[0].rfind(name_line, 0), 0u);
    // The listing names the data file as held: the name as found, in capitals.
    std::string found = base_name(table["file"].get<std::string>());
    for (char& c : found) c = ascii_upper(c);
    EXPECT_EQ(base_name(lines[0].substr(name_line.size())), found);
    EXPECT_EQ(lines[1], "Number of data records: " + std::to_string(table["records"].get<unsigned long>()));
    unsigned year = 0, month = 0, day = 0;
    if (table["last_update"].is_null()) {
        const json& bytes = table["last_update_bytes"];
        year = 1900 + bytes[0].get<unsigned>();
        month = bytes[1].get<unsigned>();
        day = bytes[2].get<unsigned>();
    } else {
        std::sscanf(table["last_update"].get<std::string>().c_str(), "%u-%u-%u", &year, &month, &day);
    }
    char date_line[64];
    // The listing shows a year below 2000 by its last two digits.
    unsigned shown_year = year < 2000 ? year - 1900 : year;
    std::snprintf(date_line, sizeof date_line, "Date of last update   : %2u/%u/%u", month, day, shown_year);
    EXPECT_EQ(lines[2], date_line);
    EXPECT_EQ(lines[3], structure_heading_line());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE("field " + std::to_string(i + 1));
        const json& field = fields[i];
        FieldDescriptor descriptor;
        std::string name = cp437_of(field["name"].get<std::string>());
        ASSERT_LE(name.size(), sizeof descriptor.name);
        name.copy(descriptor.name, name.size());
        std::string type = cp437_of(field["type"].get<std::string>());
        ASSERT_EQ(type.size(), 1u);
        descriptor.type = type[0];
        descriptor.length = static_cast<unsigned char>(field["width"].get<unsigned>());
        descriptor.decimals = static_cast<unsigned char>(field["decimals"].get<unsigned>());
        EXPECT_EQ(lines[4 + i], cp437_glyphs(structure_field_row(static_cast<int>(i) + 1, descriptor)));
    }
}

// The table's warnings against the text of --check, one line each, in order: FILE:LINE:
// text, FILE: text, or (no rule: the missing format file) the text alone, as messages
// show a name. The path's control codes show as \xHH, the text's as glyphs.
void expect_warnings(const json& table, const std::string& check_text) {
    std::vector<std::string> lines = lines_of(check_text);
    const json& warnings = table["warnings"];
    ASSERT_EQ(lines.size(), warnings.size()) << check_text;
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        const json& warning = warnings[i];
        std::string text = cp437_of(warning["text"].get<std::string>());
        std::string line = escaped_name(text);
        if (!warning["rule"].is_null()) {
            line = escaped_text(warning["file"].get<std::string>());
            if (!warning["line"].is_null()) line += ":" + std::to_string(warning["line"].get<long>());
            line += ": " + cp437_glyphs(text);
        }
        EXPECT_EQ(lines[i], line) << "warning " << i + 1;
    }
}

// One table in its folder: the JSON of both modes against their text, and the exit
// statuses alike. Returns the --check object.
json expect_json_as_text(const std::string& dir, const std::vector<std::string>& table_args) {
    auto args = [&](std::vector<std::string> mode) {
        mode.insert(mode.end(), table_args.begin(), table_args.end());
        return mode;
    };
    GenResult listing = run_gen(args({"--structure"}), dir);
    JsonRun structure = run_json(args({"--structure", "--json"}), dir);
    GenResult checked = run_gen(args({"--check"}), dir);
    JsonRun check = run_json(args({"--check", "--json"}), dir);

    EXPECT_EQ(structure.result.status, listing.status);
    EXPECT_EQ(structure.result.err, listing.err);
    EXPECT_EQ(check.result.status, checked.status);
    EXPECT_EQ(check.result.err, checked.err);
    expect_array_schema(structure.array, false, 1);
    expect_array_schema(check.array, true, 1);
    if (testing::Test::HasFatalFailure()) return json();
    const json& table = structure.array[0];
    if (listing.status != 0) {
        // Told on standard error and given as the object's error, word for word.
        EXPECT_TRUE(table.contains("error"));
        EXPECT_EQ(listing.out, "");
        EXPECT_EQ("scriblet-gen: " + table.value("error", std::string()) + "\n", listing.err);
        EXPECT_EQ(check.array[0], table);
        return check.array[0];
    }
    expect_listing(table, listing.out);
    if (checked.status == 1) {
        // Listed, but no procedure can hold one of its fields: refused as above.
        EXPECT_TRUE(check.array[0].contains("error"));
        EXPECT_EQ(checked.out, "");
        EXPECT_EQ("scriblet-gen: " + check.array[0].value("error", std::string()) + "\n", checked.err);
        return check.array[0];
    }
    json without_warnings = check.array[0];
    without_warnings.erase("warnings");
    EXPECT_EQ(without_warnings, table);
    expect_warnings(check.array[0], checked.out);
    EXPECT_EQ(checked.status, check.array[0]["warnings"].empty() ? 0 : 3);
    return check.array[0];
}

std::string examples_dir() { return std::string(SCRIBLET_SOURCE_DIR) + "/examples"; }

TEST(Json, ExampleAsItsListingAndItsChecks) {
    json table = expect_json_as_text(examples_dir(), {"customer"});
    ASSERT_FALSE(table.is_null());
    EXPECT_EQ(table["file"], "CUSTOMER.DBF");
    EXPECT_EQ(table["records"], 5);
    EXPECT_EQ(table["last_update"], "1991-07-03");
    EXPECT_EQ(table["kind"], "dBase III table with a memo file");
    EXPECT_EQ(table["header_length"], 32 + 32 * 11 + 1);
    EXPECT_EQ(table["record_length"], 98);
    ASSERT_EQ(table["fields"].size(), 11u);
    EXPECT_EQ(table["fields"][0], json::parse(R"({"name": "CUSTNO", "type": "C", "width": 6, "decimals": 0})"));
    EXPECT_EQ(table["fields"][6], json::parse(R"({"name": "BALANCE", "type": "N", "width": 10, "decimals": 2})"));
    const json& warnings = table["warnings"];
    ASSERT_EQ(warnings.size(), 4u);
    const int rules[] = {4, 3, 21, 5};
    const int lines[] = {4, 7, 8, 9};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(warnings[i]["file"], "CUSTOMER.FMT");
        EXPECT_EQ(warnings[i]["line"], lines[i]);
        EXPECT_EQ(warnings[i]["rule"], rules[i]);
    }
    // --quiet silences text only: the JSON is the report itself.
    JsonRun quiet = run_json({"--check", "--json", "--quiet", "customer"}, examples_dir());
    EXPECT_EQ(quiet.result.status, 3);
    EXPECT_EQ(quiet.result.err, "");
    ASSERT_EQ(quiet.array.size(), 1u);
    EXPECT_EQ(quiet.array[0], table);
}

// A name line of the structure is the held name; the JSON's file is the path as found.
TEST(Json, FileIsThePathAsFound) {
    std::string dir = temp_dir();
    ASSERT_EQ(mkdir((dir + "/Data").c_str(), 0755), 0);
    DbfLayout layout;
    layout.fields = {{"NAME", 'C', 10}};
    write_temp_file(dir, "Data/Cust.dbf", dbf_bytes(layout));
    JsonRun run = run_json({"--check", "--json", "data/cust"}, dir);
    EXPECT_EQ(run.result.status, 3);
    expect_array_schema(run.array, true, 1);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(run.array[0]["file"], "Data/Cust.dbf");
    // No format file: the generation's message, without a rule or a line.
    EXPECT_EQ(run.array[0]["warnings"], json::parse(R"([{"file": "Data/CUST.FMT", "line": null,
        "rule": null, "text": "FORMAT FILE DATA\\CUST.FMT NOT FOUND"}])"));
}

// "last_update" is a date that a script's parser takes, or null with the stored bytes.
TEST(Json, LastUpdateIsACalendarDateOrNullWithItsBytes) {
    struct Case {
        unsigned char year, month, day;
        const char* date;  // nullptr: no date
    };
    const Case cases[] = {
        {91, 7, 3, "1991-07-03"},   {121, 6, 30, "2021-06-30"}, {124, 2, 29, "2024-02-29"},
        {100, 2, 29, "2000-02-29"}, {91, 12, 31, "1991-12-31"},
        {0, 0, 0, nullptr},         {255, 99, 99, nullptr},     {124, 2, 30, nullptr},
        {0, 2, 29, nullptr},        {91, 13, 1, nullptr},       {91, 4, 31, nullptr},
        {91, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        std::string dir = temp_dir();
        DbfLayout layout;
        layout.year = c.year;
        layout.month = c.month;
        layout.day = c.day;
        layout.fields = {{"NAME", 'C', 10}};
        write_temp_file(dir, "when.dbf", dbf_bytes(layout));
        JsonRun run = run_json({"--structure", "--json", "when"}, dir);
        std::string bytes = std::to_string(c.year) + "/" + std::to_string(c.month) + "/" + std::to_string(c.day);
        EXPECT_EQ(run.result.status, 0) << bytes;
        expect_array_schema(run.array, false, 1);
        if (testing::Test::HasFatalFailure()) return;
        const json& table = run.array[0];
        if (c.date != nullptr) {
            EXPECT_EQ(table["last_update"], c.date) << bytes;
        } else {
            EXPECT_TRUE(table["last_update"].is_null()) << bytes;
            EXPECT_EQ(table["last_update_bytes"], json::array({c.year, c.month, c.day})) << bytes;
        }
    }
}

// Control codes as \u00XX, code page 437 as UTF-8, quotes and backslashes escaped; the
// text forms show glyphs for the same bytes.
TEST(Json, EscapesAndCodePage437) {
    std::string dir = temp_dir();
    DbfLayout layout;
    layout.year = 121;
    layout.month = 12;
    layout.day = 31;
    layout.fields = {{std::string("A\aB"), 'c', 4}, {"\x80X", 'N', 5, 1}, {"Q\"\\", 'C', 2},
                     {"WIDE", 'C', 4, 1}};
    write_temp_file(dir, "ctl.dbf", dbf_bytes(layout));
    write_temp_file(dir, "ctl.fmt", "@ 1,1 GET CTL->N\x01X\r\n");
    write_temp_file(dir, "q\"uote.dbf", dbf_bytes(layout));
    GenResult raw = run_gen({"--check", "--json", "ctl", "q\"uote"}, dir);
    EXPECT_NE(raw.out.find(R"("last_update": "2021-12-31")"), std::string::npos) << raw.out;
    EXPECT_NE(raw.out.find(R"({"name": "A\u0007B", "type": "c", "width": 4, "decimals": 0})"),
              std::string::npos);
    EXPECT_NE(raw.out.find("{\"name\": \"\xC3\x87X\", \"type\": \"N\", \"width\": 5, \"decimals\": 1}"),
              std::string::npos);
    EXPECT_NE(raw.out.find(R"({"name": "Q\"\\", )"), std::string::npos);
    // The decimals as stored, though the listing shows them for N only.
    EXPECT_NE(raw.out.find(R"({"name": "WIDE", "type": "C", "width": 4, "decimals": 1})"),
              std::string::npos);
    EXPECT_NE(raw.out.find(R"("text": "GET CTL->N\u0001X: N\u0001X is no field)"), std::string::npos);
    EXPECT_NE(raw.out.find(R"("file": "q\"uote.dbf")"), std::string::npos);
    for (char c : raw.out)
        EXPECT_TRUE(c == '\n' || !is_control_code(static_cast<unsigned char>(c))) << int{c};
    expect_json_as_text(dir, {"ctl"});
    expect_json_as_text(dir, {"q\"uote"});
}

TEST(Json, AFileThatCannotBeReadIsAnErrorAndTheRestStays) {
    std::string dir = temp_dir();
    DbfLayout good;
    good.fields = {{"NAME", 'C', 10}};
    write_temp_file(dir, "good.dbf", dbf_bytes(good));
    write_temp_file(dir, "good.fmt", "@ 1,1 GET GOOD->NAME\r\n");
    DbfLayout bad = good;
    bad.version = 0x04;
    write_temp_file(dir, "bad.dbf", dbf_bytes(bad));
    JsonRun run = run_json({"--structure", "--json", "nope", "good", "bad"}, dir);
    EXPECT_EQ(run.result.status, 1);
    expect_array_schema(run.array, false, 3);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    std::vector<std::string> told = lines_of(run.result.err);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(run.array[0]["file"], "NOPE.DBF");
    EXPECT_EQ("scriblet-gen: " + run.array[0]["error"].get<std::string>(), told[0]);
    EXPECT_EQ(run.array[1]["file"], "good.dbf");
    EXPECT_EQ(run.array[1]["fields"].size(), 1u);
    EXPECT_EQ(run.array[2]["file"], "bad.dbf");
    EXPECT_EQ("scriblet-gen: " + run.array[2]["error"].get<std::string>(), told[1]);

    // A name that is no UTF-8 cannot be held: the object keeps the JSON valid.
    JsonRun raw = run_json({"--structure", "--json", "bad\xff"}, dir);
    EXPECT_EQ(raw.result.status, 1);
    expect_array_schema(raw.array, false, 1);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(raw.array[0]["file"], "bad\xEF\xBF\xBD");
    EXPECT_EQ(raw.array[0]["error"], "error accessing bad\\xFF: the name cannot be used");

    JsonRun clean = run_json({"--check", "--json", "good", "good"}, dir);
    EXPECT_EQ(clean.result.status, 0);
    expect_array_schema(clean.array, true, 2);
}

// The JSON is written whole or not at all: never onto a data file it read.
TEST(Json, StandardOutputIsNeverADataFile) {
    std::string dir = temp_dir();
    DbfLayout layout;
    layout.fields = {{"NAME", 'C', 10}};
    std::string bytes = dbf_bytes(layout);
    write_temp_file(dir, "one.dbf", bytes);
    write_temp_file(dir, "two.dbf", bytes);
    GenResult result = run_gen({"--structure", "--json", "one", "two"}, dir, dir + "/two.dbf");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "scriblet-gen: standard output: Output file is the data file of TWO.DBF\n");
    EXPECT_EQ(read_file(dir + "/two.dbf"), bytes);
}

std::set<int> rules_of(const json& table) {
    std::set<int> rules;
    for (const json& warning : table["warnings"])
        rules.insert(warning["rule"].is_null() ? 0 : warning["rule"].get<int>());
    return rules;
}

// One table and format file that meet every rule, with and without --mend: each warning
// with its number, and the JSON as the text, warning by warning.
TEST(Json, EveryRuleAsTheText) {
    std::string dir = temp_dir();
    DbfLayout layout;
    layout.fields = {{"NAME", 'C', 20},       {"CITY", 'C', 15},       {"AMOUNT", 'N', 8, 2},
                     {"NOTES", 'M', 10},      {"OPTION", 'C', 1},      {"ABCDEFGHIJK", 'C', 1},
                     {"CUSTNAME01", 'C', 5},  {"CUSTNAME02", 'C', 5},  {"marker-col", 'C', 5},  // 13, 18 with --mend
                     {"ODD", 'N', 2, 3}};
    write_temp_file(dir, "t.dbf", dbf_bytes(layout));
    std::string long_label = "@ 7,5 SAY '" + std::string(1022 - 12, 'x') + "'";
    std::vector<std::string> lines = {
        "@ 1,1 GET T->NOTES",            // 3, and 14 with --mend
        "@ 2,1 GET T->AMOUNT",           // 4 (--mend gives it its template)
        "@ 3,1 get T->NAME",             // 5
        "@ 4,5 say 'Gross amount'",      // 6
        "@ 5,1 GET CITY",                // 7
        "@ 6,1 GET T->TOWN",             // 8
        long_label,                      // 9
        "@ 8,5 SAY 'City' GET T->CITY",  // 12
        "@ 10,5 SAY 'Due' VALID .T.",    // 15 with --mend
        "@ 11,5 SAY 'Date' GET e:date",  // 16 with --mend
        "@ 12,5 SAY 'Odd' GET T->ODD",   // 17 with --mend
    };
    std::string format;
    for (const std::string& line : lines) format += line + "\r\n";
    write_temp_file(dir, "t.fmt", format);

    json plain = expect_json_as_text(dir, {"t"});
    ASSERT_TRUE(plain.contains("warnings"));
    EXPECT_EQ(rules_of(plain), (std::set<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    json empty_prefix = expect_json_as_text(dir, {"-v", "", "t"});
    ASSERT_TRUE(empty_prefix.contains("warnings"));
    EXPECT_EQ(rules_of(empty_prefix).count(2), 1u);
    json mended = expect_json_as_text(dir, {"--mend", "t"});
    ASSERT_TRUE(mended.contains("warnings"));
    std::set<int> mend_rules = rules_of(mended);
    // What the mend leaves undone, and nothing it mends.
    EXPECT_EQ(mend_rules, (std::set<int>{14, 15, 16, 17, 18}));
}

struct SharedTable {
    std::string label;
    std::string dir;
    std::vector<std::string> args;  // -f FORMAT where the manifest pairs one, then the table
};

std::vector<SharedTable> shared_tables() {
    std::vector<SharedTable> tables;
    for (const SharedFile& table : shared_files("dbf"))
        tables.push_back({table.relative, directory_of(table.path), {base_name(table.path)}});
    std::vector<std::string> format_tables;
    std::vector<SharedFile> formats = shared_files("fmt", &format_tables);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (format_tables[i].empty()) continue;
        std::string table = shared_testdata(format_tables[i]);
        if (table.empty()) continue;
        tables.push_back({formats[i].relative, directory_of(table),
                          {"-f", formats[i].path, base_name(table)}});
    }
    return tables;
}

// Every shared table, the corpus included, with its format file where the manifest
// names one, checked as the procedures read it and as --mend does: the JSON says what
// the text says.
TEST(Json, EverySharedTableAsItsListingAndItsChecks) {
    std::vector<SharedTable> tables = shared_tables();
    if (tables.empty()) GTEST_SKIP() << "../shared/testdata is not here: no shared tables to read";
    for (bool mend : {false, true}) {
        SCOPED_TRACE(mend ? "--mend" : "without --mend");
        std::set<int> rules_seen;
        int read = 0;
        for (const SharedTable& table : tables) {
            SCOPED_TRACE(table.label);
            std::vector<std::string> args = table.args;
            if (mend) args.insert(args.begin(), "--mend");
            json checked = expect_json_as_text(table.dir, args);
            if (checked.is_object() && checked.contains("warnings")) {
                ++read;
                for (const json& warning : checked["warnings"])
                    rules_seen.insert(warning["rule"].is_null() ? 0 : warning["rule"].get<int>());
            }
        }
        EXPECT_GT(read, 0);
        // Real tables and format files meet several rules; the missing format file too.
        // The mend leaves fewer: the missing format file and the fields left out here.
        EXPECT_GT(rules_seen.size(), mend ? 1u : 2u);
        std::string seen;
        for (int rule : rules_seen) seen += " " + std::to_string(rule);
        RecordProperty(mend ? "rules_with_mend" : "rules", seen);
    }
}

// A text as the manifest's reader decodes it (each byte one character) back in bytes.
std::string latin1_bytes(const std::string& utf8) {
    return bytes_of(utf8, [](unsigned code) { return code < 0x100 ? static_cast<int>(code) : -1; });
}

// Every table of the shared data, of every kind read, listed as the manifest's other
// reader lists it wherever that reader reads it: each field's name, type and width.
// That reader keeps a name's blanks, where dBase ends the name at the first, and takes
// a character field's decimals byte as the high byte of its width.
TEST(Json, EverySharedTableListedAsAnotherReaderListsIt) {
    std::vector<SharedFile> files = shared_files("dbf");
    if (files.empty()) GTEST_SKIP() << "../shared/testdata is not here: no shared tables to read";
    std::set<int> kinds_seen;
    for (const SharedFile& file : files) {
        SCOPED_TRACE(file.relative);
        std::string folder = file.relative.rfind("corpus/", 0) == 0 ? "corpus/" : "";
        std::ifstream in(shared_testdata(folder + "MANIFEST.json"));
        json manifest = json::parse(in);
        json record;
        for (const json& entry : manifest.at("files"))
            if (folder + entry.at("file").get<std::string>() == file.relative) record = entry.at("readers").at("dbfread");
        if (record.contains("error") || !dbf_header_accepted(file.path, false)) continue;
        JsonRun run = run_json({"--structure", "--json", base_name(file.path)}, directory_of(file.path));
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        expect_array_schema(run.array, false, 1);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        const json& table = run.array[0];
        kinds_seen.insert(record.at("version").get<int>());
        EXPECT_EQ(table["header_length"], record.at("header_length"));
        EXPECT_EQ(table["record_length"], record.at("record_length"));
        EXPECT_EQ(table["records"], record.at("record_count"));
        const json& fields = table["fields"];
        const json& expected = record.at("fields");
        ASSERT_EQ(fields.size(), expected.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            SCOPED_TRACE("field " + std::to_string(i + 1));
            const json& field = fields[i];
            std::string name = latin1_bytes(expected[i].at("name").get<std::string>());
            EXPECT_EQ(cp437_of(field["name"].get<std::string>()), name.substr(0, name.find(' ')));
            EXPECT_EQ(cp437_of(field["type"].get<std::string>()), latin1_bytes(expected[i].at("type").get<std::string>()));
            unsigned width = field["width"].get<unsigned>();
            if (field["type"] == "C") width += 256 * field["decimals"].get<unsigned>();
            EXPECT_EQ(width, expected[i].at("length").get<unsigned>());
            EXPECT_EQ(field["decimals"], expected[i].at("decimals"));
        }
    }
    // dBase III, dBase IV, FoxPro and every Visual FoxPro kind among them.
    EXPECT_EQ(kinds_seen, (std::set<int>{0x03, 0x83, 0x8B, 0xF5, 0x30, 0x31, 0x32}));
}

// All shared tables in one call, by their paths: each object as the table's own call
// gives it.
TEST(Json, EverySharedTableInOneCall) {
    std::vector<SharedFile> files = shared_files("dbf");
    if (files.empty()) GTEST_SKIP() << "../shared/testdata is not here: no shared tables to read";
    std::vector<std::string> args = {"--check", "--json"};
    for (const SharedFile& file : files) args.push_back(file.path);
    JsonRun all = run_json(args, temp_dir());
    expect_array_schema(all.array, true, files.size());
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].relative);
        JsonRun alone = run_json({"--check", "--json", files[i].path}, temp_dir());
        ASSERT_EQ(alone.array.size(), 1u);
        EXPECT_EQ(all.array[i], alone.array[0]);
    }
}

}  // namespace
