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

}  // namespace
