// scriblet-gen names what it refused: the kind of table its first byte marks, a file
// shorter than a header, or a dBase III header that cannot be read whole.
#include <gtest/gtest.h>

#include <string>

#include "command_line_support.h"

namespace {

std::string refusal_of(const std::string& bytes) {
    std::string dir = temp_dir();
    write_temp_file(dir, "t.dbf", bytes);
    GenResult result = run_gen({"--structure", "t"}, dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    return result.err;
}

std::string with_first_byte(unsigned char first_byte) {
    DbfLayout layout;
    layout.version = first_byte;
    layout.fields = {{"NAME", 'C', 10}};
    return dbf_bytes(layout);
}

const std::string kRefused = "scriblet-gen: t.dbf is not a dbase III data file ";

TEST(RefusedTables, EachFirstByteNamesItsKind) {
    struct Case {
        unsigned char first_byte;
        const char* note;
    } cases[] = {
        {0x02, "(first byte 0x02: a dBase II or FoxBASE table)"},
        {0x04, "(first byte 0x04: a dBase 7 table)"},
        {0x8C, "(first byte 0x8C: a dBase 7 table)"},
        {0x43, "(first byte 0x43: a dBase IV SQL table)"},
        {0x63, "(first byte 0x63: a dBase IV SQL catalog)"},
        {0xCB, "(first byte 0xCB: a dBase IV SQL table with a memo file)"},
        {0x00, "(first byte 0x00: an unknown kind)"},
        {0x05, "(first byte 0x05: an unknown kind)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal_of(with_first_byte(c.first_byte)), kRefused + c.note + "\n");
}

TEST(RefusedTables, ShortFilesAndHeadersThatCannotBeReadWhole) {
    DbfLayout many;
    for (int i = 0; i < 257; ++i) many.fields.push_back({"F" + std::to_string(i), 'C', 1});
    std::string whole = with_first_byte(0x03);
    struct Case {
        const char* what;
        std::string bytes;
        const char* note;
    } cases[] = {
        {"an empty file", "", "(shorter than a header)"},
        {"31 bytes", whole.substr(0, 31), "(shorter than a header)"},
        {"a file that ends inside a descriptor", whole.substr(0, 40),
         "(the file ends inside its field descriptors)"},
        {"257 descriptors", dbf_bytes(many), "(more than 256 field descriptors)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal_of(c.bytes), kRefused + c.note + "\n") << c.what;
}

}  // namespace
