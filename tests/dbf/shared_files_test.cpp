// The header reader on data files written by other programs, against the header
// bytes their manifests record, read under this program's own rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "dbf/dbf.h"
#include "golden.h"

namespace {

using nlohmann::json;

std::string bytes_of_hex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// What the reader must give for a file whose stored header is raw: the blocks that
// header_length calls for, up to one that begins with the terminator.
int expected_count(const json& raw) {
    int version = raw.at("version").get<int>();
    long header_length = raw.at("header_length").get<long>();
    long file_size = raw.at("file_size").get<long>();
    if (file_size < 32) return -1;
    if (table_kind(static_cast<unsigned char>(version)).family == TableFamily::kNotRead) return -1;
    const json& blocks = raw.at("descriptor_blocks");
    int count = 0;
    for (long total = 32; total + 2 < header_length; total += 32) {
        if (file_size <= total) return -1;  // ends before a block called for
        if (static_cast<std::size_t>(count) >= blocks.size()) {
            ADD_FAILURE() << "the manifest lists no block at " << total;
            return -2;
        }
        if (blocks[count].at("name_bytes_hex").get<std::string>().rfind("0d", 0) == 0) break;
        if (count == kMaxFields) return -1;
        if (file_size < total + 32) return -1;  // ends inside it
        ++count;
    }
    return count;
}

// Checks every data file of one manifest; returns how many it found accepted.
int check_manifest(const std::string& folder) {
    std::string manifest_path = shared_testdata(folder + "MANIFEST.json");
    std::ifstream in(manifest_path);
    json manifest = json::parse(in);
    int accepted = 0;
    for (const json& entry : manifest.at("files")) {
        if (entry.at("kind") != "dbf") continue;
        std::string name = entry.at("file").get<std::string>();
        SCOPED_TRACE(folder + name);
        std::string path = shared_testdata(folder + name);
        EXPECT_FALSE(path.empty()) << "listed but not there";
        if (path.empty()) continue;
        const json& raw = entry.at("raw_bytes");

        std::FILE* file = std::fopen(path.c_str(), "rb");
        EXPECT_NE(file, nullptr);
        if (!file) continue;
        DbfHeader header;
        FieldTable table;
        int count = read_dbf_header(file, header, table);
        std::fclose(file);

        int expected = expected_count(raw);
        EXPECT_EQ(count, expected);
        EXPECT_EQ(header.version, raw.at("version").get<int>());
        EXPECT_EQ(header.header_length, raw.at("header_length").get<int>());
        if (count < 0 || count != expected) continue;
        ++accepted;
        EXPECT_EQ(table.count, count);
        EXPECT_EQ(header.update_year, raw.at("update_yy").get<int>());
        EXPECT_EQ(header.update_month, raw.at("update_mm").get<int>());
        EXPECT_EQ(header.update_day, raw.at("update_dd").get<int>());
        EXPECT_EQ(header.record_count, raw.at("record_count").get<std::uint32_t>());

        // Every descriptor read is a block the manifest lists byte for byte.
        const json& blocks = raw.at("descriptor_blocks");
        EXPECT_GE(static_cast<int>(blocks.size()), count);
        for (int i = 0; i < count && i < static_cast<int>(blocks.size()); ++i) {
            SCOPED_TRACE("field " + std::to_string(i + 1));
            const json& block = blocks[i];
            const FieldDescriptor& field = table.fields[i];
            EXPECT_EQ(block.at("offset").get<int>(), 32 + 32 * i);
            std::string stored = bytes_of_hex(block.at("name_bytes_hex").get<std::string>());
            EXPECT_EQ(stored.size(), static_cast<std::size_t>(kFieldNameBytes));
            stored.resize(kFieldNameBytes, '?');
            for (char& c : stored)
                if (c == ' ') c = '\0';
            EXPECT_EQ(std::string(field.name, kFieldNameBytes), stored);
            std::string type_hex = block.at("type_hex").get<std::string>();
            EXPECT_EQ(static_cast<unsigned char>(field.type), std::stoi(type_hex, nullptr, 16));
            EXPECT_EQ(field.length, block.at("length").get<int>());
            EXPECT_EQ(field.decimals, block.at("decimals").get<int>());
        }
    }
    return accepted;
}

}  // namespace

TEST(SharedDataFiles, ChosenFilesReadAsTheirStoredHeadersSay) {
    if (shared_testdata("MANIFEST.json").empty()) GTEST_SKIP() << "../shared/testdata is absent";
    EXPECT_GT(check_manifest(""), 0);
}

TEST(SharedDataFiles, CorpusFilesReadAsTheirStoredHeadersSay) {
    if (shared_testdata("corpus/MANIFEST.json").empty())
        GTEST_SKIP() << "../shared/testdata/corpus is absent";
    EXPECT_GT(check_manifest("corpus/"), 0);
}

// The blank-filled names of this file end where their first blank stands, as dBase
// reads them, whatever the outside readers print.
TEST(SharedDataFiles, BlankFilledNamesEndAtTheirFirstBlank) {
    std::string path = shared_testdata("dbffile_blanknames.dbf");
    if (path.empty()) GTEST_SKIP() << "../shared/testdata is absent";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    DbfHeader header;
    FieldTable table;
    ASSERT_EQ(read_dbf_header(file, header, table), 7);
    std::fclose(file);
    const char* names[] = {"CITY", "A", "LAST", "", "AMOUNT", "DUE", "PAID"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(field_name(table.fields[i]), names[i]) << i;
}

// The sample tables of an early release leave room for 32 descriptors and end the ones
// in use with the terminator; dBase reads only those.
TEST(SharedDataFiles, SampleTablesWithRoomForMoreDescriptorsEndAtTheTerminator) {
    const std::string folder = "corpus/github/jeffpar_pcjs-diskettes/DBIII-100-SAMPLES/";
    if (shared_testdata(folder).empty()) GTEST_SKIP() << "../shared/testdata/corpus is absent";
    struct Case {
        const char* file;
        int fields;  // as dBase reads them
    };
    const Case cases[] = {
        {"CLADDRES.DBF", 6}, {"HOLD84.DBF", 10}, {"PERSON.DBF", 3},
        {"PERSONNE.DBF", 25}, {"POSTFILE.DBF", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = shared_testdata(folder + c.file);
        ASSERT_FALSE(path.empty());
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        DbfHeader header;
        FieldTable table;
        EXPECT_EQ(read_dbf_header(file, header, table), c.fields);
        std::fclose(file);
        EXPECT_EQ(header.header_length, 32 + 32 * 32 + 1);
        for (int i = 0; i < table.count; ++i) {
            std::string_view name = field_name(table.fields[i]);
            EXPECT_FALSE(name.empty()) << "field " << i + 1;
            EXPECT_EQ(name.find('\r'), std::string_view::npos) << "field " << i + 1;
        }
    }
}
