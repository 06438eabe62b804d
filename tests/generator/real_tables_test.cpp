// Every dBase III table of the shared corpus, read where it stands: the fields that an
// independent reader finds there, and a procedure file whose names hold no control code.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "procedure_fixture.h"
#include "golden.h"

namespace {

using nlohmann::json;

struct IgnoredReport final : GenerationReport {
    void format_file_missing(const char*) override {}
};

// The manifest's names are the file's bytes read as Latin-1, written as UTF-8.
std::string latin1_bytes(const std::string& utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xC0 && i + 1 < utf8.size()) {
            bytes += static_cast<char>(((c & 0x03) << 6) | (utf8[++i] & 0x3F));
        } else {
            bytes += static_cast<char>(c);
        }
    }
    return bytes;
}

// The name as this program holds it: a blank ends a name, as every blank became NUL.
std::string up_to_first_blank(const std::string& name) { return name.substr(0, name.find(' ')); }

// The first byte that is a control code other than the CR LF of a line end, or -1.
long first_control_code(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        bool line_end = (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ||
                        (c == '\n' && i > 0 && bytes[i - 1] == '\r');
        if ((c < 0x20 || c == 0x7F) && !line_end) return static_cast<long>(i);
    }
    return -1;
}

}  // namespace

TEST(RealTables, EveryDbase3TableGivesTheIndependentReadersFieldsAndACleanProcedureFile) {
    std::string manifest_path = shared_testdata("corpus/MANIFEST.json");
    if (manifest_path.empty()) GTEST_SKIP() << "../shared/testdata/corpus is absent";
    std::ifstream in(manifest_path);
    json manifest = json::parse(in);
    int tables = 0;
    for (const json& entry : manifest.at("files")) {
        if (entry.at("kind") != "dbf" || !entry.at("first_byte_is_3_or_131").get<bool>()) continue;
        std::string name = entry.at("file").get<std::string>();
        SCOPED_TRACE(name);
        std::string path = shared_testdata("corpus/" + name);
        ASSERT_FALSE(path.empty()) << "listed but not there";
        ++tables;

        auto run = std::make_unique<RunState>();
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        int count = read_dbf_header(file, run->header, run->field_table);
        std::fclose(file);

        const json& expected = entry.at("readers").at("dbfread");
        const json& fields = expected.at("fields");
        EXPECT_EQ(count, expected.at("field_count").get<int>());
        for (int i = 0; i < count && i < static_cast<int>(fields.size()); ++i) {
            const FieldDescriptor& field = run->field_table.fields[i];
            const json& theirs = fields[static_cast<std::size_t>(i)];
            EXPECT_EQ(std::string(field_name(field)),
                      up_to_first_blank(latin1_bytes(theirs.at("name").get<std::string>())))
                << "field " << i + 1;
            EXPECT_EQ(std::string(1, field.type), latin1_bytes(theirs.at("type").get<std::string>()))
                << "field " << i + 1;
        }

        IgnoredReport report;
        std::string procedures =
            written([&](ProcedureWriter& out) { write_procedure_file(*run, VariableNames(*run), out, report); });
        long at = first_control_code(procedures);
        EXPECT_EQ(at, -1) << "a control code in the procedure file: "
                          << procedures.substr(static_cast<std::size_t>(at < 40 ? 0 : at - 40), 80);
    }
    EXPECT_GT(tables, 0);
}
