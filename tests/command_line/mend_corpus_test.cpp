// Every table of the shared corpus that a dBase III procedure can hold (the dBase III
// ones, and the dBase IV, FoxPro and Visual FoxPro ones of such fields), mended by
// scriblet-gen (with its format file where the corpus has one, else --no-format),
// compiled and run by the xBase check where Harbour is present, a FoxPro kind under
// DBFCDX. Where Harbour or the check cannot take a table as it is,
// the table says why and what the check is kept to.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_line_support.h"
#include "dbf_builder.h"
#include "format/hazards.h"
#include "xbase_check.h"

namespace {

struct CorpusTable {
    std::string relative;  // under ../shared/testdata/corpus/
    std::string format;    // its format file there, or ""
    const char* rdd = "DBFNTX";  // the driver Harbour opens it with
};

void PrintTo(const CorpusTable& table, std::ostream* out) { *out << table.relative; }

// What the check cannot do with a table: the alias Harbour opens it under, and the
// checks that fail for the check's sake or Harbour's, never for the procedure file's.
struct Limits {
    const char* why;
    std::vector<std::string> arguments;
};

const std::map<std::string, Limits>& known_limits() {
    // Harbour's dbStruct() gives names in capitals, and the check compares them with the
    // header's as they stand.
    const std::vector<std::string> small_letters = {"--expect-fail", "setup.structure"};
    // No alias can be the file's name; the mended file names no alias then, so any
    // alias does for the check.
    auto alias_and = [](std::vector<std::string> more) {
        std::vector<std::string> arguments = {"--alias", "TABLE"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    static const std::map<std::string, Limits> limits = {
        {"github/GeospatialPython_pyshp/latin1.dbf", {"field names in small letters", small_letters}},
        {"github/tmontaigu_dbase-rs/contain_null_padded_numeric.dbf",
         {"a field name in small letters", small_letters}},
        {"github/mbostock_shapefile/boolean-property.dbf",
         {"a file name that is no alias, a field name in small letters", alias_and(small_letters)}},
        {"github/mbostock_shapefile/date-property.dbf",
         {"a file name that is no alias, a field name in small letters", alias_and(small_letters)}},
        {"github/mbostock_shapefile/latin1-property.dbf",
         {"a file name that is no alias, a field name in small letters", alias_and(small_letters)}},
        {"github/mbostock_shapefile/number-null-property.dbf",
         {"a file name that is no alias, field names in small letters", alias_and(small_letters)}},
        {"github/tmontaigu_dbase-rs/KUNDEN-schema-only.DBF", {"a file name that is no alias", alias_and({})}},
        // Date fields 10 bytes wide, which Harbour reads as 8; the field T/W/D, no dBase
        // name, has no variable for the check to find.
        {"github/eXavera_NDbfReader/10BytesDates.dbf",
         {"a file name that is no alias, dates 10 bytes wide, a field left out",
          alias_and({"--expect-fail", "setup.structure", "--expect-fail", "public.declares", "--expect-fail",
                     "blank.T/W/D", "--expect-fail", "buf2rec.T/W/D"})}},
        // The check looks for a variable of every field; the mend gives none to a field
        // whose name is no dBase name.
        {"github/tmontaigu_dbase-rs/stations.dbf",
         {"field names in small letters, two left out (marker-col, marker-sym)",
          {"--expect-fail", "setup.structure", "--expect-fail", "public.declares", "--expect-fail",
           "blank.marker-*", "--expect-fail", "buf2rec.marker-*"}}},
        // Names Harbour does not read as the header holds them (over 10 characters,
        // bytes above 127): every check that names those fields looks for another.
        {"github/tmontaigu_dbase-rs/contain_none_float.dbf",
         {"field names of 11 characters, which Harbour cuts to 10", {"--only", "none"}}},
        {"github/infused_dbf/dbase_03_cyrillic.dbf",
         {"field names in bytes above 127, which Harbour reads otherwise", {"--only", "none"}}},
        {"github/yortus_DBFFile/dbase_not_latin1.dbf",
         {"field names in bytes above 127, which Harbour reads otherwise", {"--only", "none"}}},
        // Harbour cannot store a value in a field of width 0, not even the check's own
        // records.
        {"github/eXavera_NDbfReader/ZeroSizeColumn.dbf", {"a field of width 0", {"--only", "none"}}},
        // Two fields named Point_ID: the check keeps one value per name.
        {"github/infused_dbf/dbase_03.dbf", {"two fields of one name", {"--only", "none"}}},
        // Tables Harbour will not open: their memo file is not in the corpus, or its
        // driver finds the table itself corrupt.
        {"github/chmaculus_clipper/FOXUSER.DBF", {"no memo file in the corpus", {"--only", "none"}}},
        {"github/chmaculus_clipper/ccp_app.dbf", {"no memo file in the corpus", {"--only", "none"}}},
        {"github/infused_dbf/dbase_f5.dbf", {"no memo file in the corpus", {"--only", "none"}}},
        {"github/yellowfeather_DbfDataReader/client.dbf", {"no memo file in the corpus", {"--only", "none"}}},
        {"github/infused_dbf/dbase_8b.dbf", {"Harbour finds the table corrupt", {"--only", "none"}}},
        {"github/infused_dbf/mazovia.dbf", {"Harbour finds the table corrupt", {"--only", "none"}}},
    };
    return limits;
}

// Whether the table is read and a dBase III procedure holds every field of it.
bool procedures_hold(const std::string& path, unsigned char& first_byte) {
    std::FILE* stream = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (stream == nullptr) return false;
    DbfHeader header;
    auto stored = std::make_unique<FieldTable>();
    auto held = std::make_unique<FieldTable>();
    bool holds = read_dbf_header(stream, header, *stored) >= 0 && held_field_table(header, *stored, *held) < 0;
    std::fclose(stream);
    first_byte = header.version;
    return holds;
}

std::vector<CorpusTable> corpus_tables() {
    std::vector<CorpusTable> tables;
    std::string manifest_path = shared_testdata("corpus/MANIFEST.json");
    if (manifest_path.empty()) return tables;
    std::ifstream in(manifest_path);
    nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    if (manifest.is_discarded()) return tables;
    std::map<std::string, std::string> format_of;
    for (const nlohmann::json& entry : manifest.at("files"))
        if (entry.at("kind") == "fmt" && entry.contains("table") && entry.at("table").is_string())
            format_of[entry.at("table").get<std::string>()] = entry.at("file").get<std::string>();
    for (const nlohmann::json& entry : manifest.at("files")) {
        if (entry.at("kind") != "dbf") continue;
        std::string relative = entry.at("file").get<std::string>();
        unsigned char first_byte = 0;
        if (!procedures_hold(shared_testdata("corpus/" + relative), first_byte)) continue;
        TableFamily family = table_kind(first_byte).family;
        bool foxpro = family == TableFamily::kFoxPro || family == TableFamily::kVisualFoxPro;
        tables.push_back({relative, format_of.count(relative) ? format_of[relative] : "", foxpro ? "DBFCDX" : "DBFNTX"});
    }
    return tables;
}

class MendCorpus : public testing::TestWithParam<CorpusTable> {};

TEST_P(MendCorpus, MendedFilePassesTheXbaseCheck) {
    std::string why = xbase_check_unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    const CorpusTable& table = GetParam();
    std::string path = shared_testdata("corpus/" + table.relative);
    ASSERT_FALSE(path.empty()) << table.relative;
    std::string dir = temp_dir();
    std::string name = base_name(path);
    write_temp_file(dir, name, read_file(path));
    // The memo file goes with its table, in whatever case it is named.
    std::string stem = name.substr(0, name.rfind('.'));
    for (const char* extension : {".DBT", ".dbt", ".FPT", ".fpt"}) {
        std::string memo = read_file(directory_of(path) + "/" + stem + extension);
        if (!memo.empty()) write_temp_file(dir, stem + extension, memo);
    }
    std::vector<std::string> args = {"--mend", "--quiet", "-o", dir + "/MENDED.PRG"};
    std::string format;
    if (table.format.empty()) {
        args.push_back("--no-format");
    } else {
        format = write_temp_file(dir, base_name(table.format), read_file(shared_testdata("corpus/" + table.format)));
        args.insert(args.end(), {"-f", format});
    }
    args.push_back(name);
    GenResult generated = run_gen(args, dir);
    ASSERT_EQ(generated.status, 0) << generated.err;

    XbaseCheckInput input;
    input.dbf = dir + "/" + name;
    input.fmt = format;
    input.prg = dir + "/MENDED.PRG";
    auto limits = known_limits().find(table.relative);
    input.extra = {"--rdd", table.rdd};
    if (limits != known_limits().end())
        input.extra.insert(input.extra.end(), limits->second.arguments.begin(), limits->second.arguments.end());
    XbaseCheckResult result = run_xbase_check(input);
    std::cout << "xbase-check " << table.relative << ": " << result.summary
              << (limits != known_limits().end() ? std::string(" (") + limits->second.why + ")" : "") << "\n";
    EXPECT_EQ(result.status, 0) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Tables, MendCorpus, testing::ValuesIn(corpus_tables()),
                         [](const testing::TestParamInfo<CorpusTable>& param) {
                             return case_test_name(param.param.relative.c_str());
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MendCorpus);

// The corpus's format files whose own table no dBase III procedure can hold (a dBase II
// table), or that came without their table, each mended against a dBase III table of
// the fields it was written for and run by the xBase check. None of them names a
// memory variable of its caller's, so --check names none.
struct DbaseIIFormat {
    const char* format;  // under ../shared/testdata/corpus/
    const char* table;   // the data file's name without .DBF: its alias
    std::vector<FieldLayout> fields;
};

void PrintTo(const DbaseIIFormat& format, std::ostream* out) { *out << format.format; }

// TEXT.DBF's fields, as a dBase III table holds them: dBase II's E:DATE and TKL:DATE are
// no dBase III names, so they stand here renamed and the format file's GETs of them
// name no field.
const std::vector<FieldLayout> kTickleFile = {
    {"COMPANY", 'C', 25}, {"CONTACT", 'C', 25}, {"ADDRESS", 'C', 30},  {"CITY", 'C', 20},    {"STATE", 'C', 2},
    {"ZIP", 'C', 10},     {"PHONE", 'C', 12},   {"E_DATE", 'C', 8},    {"TKL_DATE", 'C', 8}, {"INITIALS", 'C', 3},
    {"KEYWORD", 'C', 10}, {"LINE1", 'C', 50},   {"LINE2", 'C', 50}};
// EMPLOYEE.DBF is not in the corpus: the fields its format file edits, with the names
// of dBase II's that hold a colon renamed.
const std::vector<FieldLayout> kEmployees = {
    {"EMP_NMBR", 'N', 4},     {"FIRST", 'C', 10},   {"LAST", 'C', 10},     {"ADDR", 'C', 25},
    {"CITY", 'C', 15},        {"ZIP_CODE", 'C', 10}, {"PHONE", 'C', 8},     {"SSN", 'C', 11},
    {"HIREDATE", 'D', 8},     {"TERMDATE", 'D', 8}, {"CLASS", 'C', 3},     {"DEPT", 'C', 3},
    {"START_PAY", 'N', 8, 3}, {"PAYRATE", 'N', 8, 3}};

const std::vector<DbaseIIFormat> kDbaseIIFormats = {
    {"github/jeffpar_pcjs-diskettes/DBII-240-SAMP/APPECARD.FMT", "TEXT", kTickleFile},
    {"github/jeffpar_pcjs-diskettes/DBII-240-SAMP/EDITCARD.FMT", "TEXT", kTickleFile},
    {"github/jeffpar_pcjs-diskettes/DBII-240-SAMP/EMP-UPD.FMT", "EMPLOYEE", kEmployees},
};

class MendDbaseIIFormat : public testing::TestWithParam<DbaseIIFormat> {};

TEST_P(MendDbaseIIFormat, MendedFilePassesTheXbaseCheckAndNamesNoCallersVariable) {
    const DbaseIIFormat& c = GetParam();
    std::string source = shared_testdata(std::string("corpus/") + c.format);
    if (source.empty()) GTEST_SKIP() << "../shared/testdata is absent";
    std::string dir = temp_dir();
    DbfLayout layout;
    layout.fields = c.fields;
    layout.after_header = "\x1a";
    std::string table = std::string(c.table) + ".DBF";
    write_temp_file(dir, table, dbf_bytes(layout));
    std::string format = write_temp_file(dir, base_name(source), read_file(source));

    GenResult checked = run_gen({"--check", "--mend", "--json", "-f", format, table}, dir);
    nlohmann::json report = nlohmann::json::parse(checked.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << checked.out;
    for (const nlohmann::json& warning : report.at(0).at("warnings"))
        EXPECT_NE(warning.at("rule"), kCallerVariable) << warning.dump();

    GenResult generated = run_gen({"--mend", "--quiet", "-f", format, "-o", dir + "/MENDED.PRG", table}, dir);
    ASSERT_EQ(generated.status, 0) << generated.err;
    std::string why = xbase_check_unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    XbaseCheckInput input;
    input.dbf = dir + "/" + table;
    input.fmt = format;
    input.prg = dir + "/MENDED.PRG";
    XbaseCheckResult result = run_xbase_check(input);
    std::cout << "xbase-check " << c.format << ": " << result.summary << "\n";
    EXPECT_EQ(result.status, 0) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Formats, MendDbaseIIFormat, testing::ValuesIn(kDbaseIIFormats),
                         [](const testing::TestParamInfo<DbaseIIFormat>& param) {
                             return case_test_name(param.param.format);
                         });

}  // namespace
