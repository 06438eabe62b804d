// The header reader over data files held in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "dbf/dbf.h"
#include "dbf_builder.h"

namespace {

enum class Start { AtStart, AtEnd, PastEnd };

// Reads bytes as a data file through a stream, the way the driver hands it over.
int read_bytes(const std::string& bytes, DbfHeader& header, FieldTable& table,
               Start start = Start::AtStart) {
    std::string copy = bytes;
    // A stream over no bytes at all is not to be had from fmemopen everywhere.
    std::FILE* file = copy.empty() ? std::tmpfile()
                                   : fmemopen(copy.data(), copy.size(), "rb");
    if (!file) {
        ADD_FAILURE() << "no stream for " << bytes.size() << " bytes";
        return -2;
    }
    if (start != Start::AtStart) std::fseek(file, 0, SEEK_END);
    if (start == Start::PastEnd) {
        char sink[8];
        EXPECT_EQ(std::fread(sink, 1, sizeof sink, file), 0u);  // sets the end-of-file flag
    }
    int result = read_dbf_header(file, header, table);
    std::fclose(file);
    return result;
}

FieldLayout field(const std::string& name, char type = 'C', unsigned length = 10,
                unsigned decimals = 0, unsigned char flags = 0) {
    return FieldLayout{name, type, length, decimals, flags};
}

DbfLayout three_fields() {
    DbfLayout layout;
    layout.fields = {field("NAME", 'C', 20), field("BALANCE", 'N', 10, 2), field("JOINED", 'D', 8)};
    return layout;
}

// A table that shows whether a refused file wrote into it.
void mark(FieldTable& table) {
    table.count = 77;
    for (FieldDescriptor& slot : table.fields) std::memcpy(slot.name, "UNTOUCHED", 10);
}

void expect_marked(const FieldTable& table) {
    EXPECT_EQ(table.count, 77);
    for (const FieldDescriptor& slot : table.fields) ASSERT_EQ(field_name(slot), "UNTOUCHED");
}

// Reads bytes into a marked table and expects the result; a refusal must leave the
// table as it was, an acceptance must store the count.
void expect_read(const std::string& bytes, int expected, DbfHeader& header, FieldTable& table) {
    mark(table);
    EXPECT_EQ(read_bytes(bytes, header, table), expected);
    if (expected < 0) {
        expect_marked(table);
    } else {
        EXPECT_EQ(table.count, expected);
    }
}

constexpr int kDescriptorAt = 32;  // first descriptor's offset in the file

// The 11 name bytes of a descriptor, NULs included.
std::string name_bytes(const char (&text)[kFieldNameBytes + 1]) {
    return std::string(text, kFieldNameBytes);
}

}  // namespace

TEST(HeaderReader, DecodesTheHeaderLittleEndianAndTheDescriptorsInFileOrder) {
    DbfLayout layout = three_fields();
    layout.year = 119;
    layout.month = 12;
    layout.day = 31;
    layout.record_count = 4000000000u;  // needs all 32 bits, unsigned
    std::string bytes = dbf_bytes(layout);
    bytes[kDescriptorAt + 32 + 12] = '\x11';  // data address of BALANCE
    bytes[kDescriptorAt + 32 + 15] = '\x44';
    bytes[kDescriptorAt + 32 + 31] = '\x7E';  // last reserved byte of BALANCE
    bytes[31] = '\x5A';                         // last reserved byte of the header

    DbfHeader header;
    FieldTable table;
    ASSERT_EQ(read_bytes(bytes, header, table), 3);
    EXPECT_EQ(header.version, 0x03);
    EXPECT_EQ(header.update_year, 119);
    EXPECT_EQ(header.update_month, 12);
    EXPECT_EQ(header.update_day, 31);
    EXPECT_EQ(header.record_count, 4000000000u);
    EXPECT_EQ(header.header_length, 32 + 3 * 32 + 1);
    EXPECT_EQ(header.record_length, 1 + 20 + 10 + 8);
    EXPECT_EQ(header.reserved[19], 0x5A);

    ASSERT_EQ(table.count, 3);
    EXPECT_EQ(field_name(table.fields[0]), "NAME");
    EXPECT_EQ(table.fields[0].type, 'C');
    EXPECT_EQ(table.fields[0].length, 20);
    EXPECT_EQ(field_name(table.fields[1]), "BALANCE");
    EXPECT_EQ(table.fields[1].type, 'N');
    EXPECT_EQ(table.fields[1].length, 10);
    EXPECT_EQ(table.fields[1].decimals, 2);
    EXPECT_EQ(table.fields[1].data_address[0], 0x11);
    EXPECT_EQ(table.fields[1].data_address[3], 0x44);
    EXPECT_EQ(table.fields[1].reserved[13], 0x7E);
    EXPECT_EQ(field_name(table.fields[2]), "JOINED");
    EXPECT_EQ(table.fields[2].type, 'D');
}

TEST(HeaderReader, WidthsAndDecimalsAreUnsignedBytesTakenAsTheyStand) {
    DbfLayout layout;
    layout.fields = {field("WIDE", 'C', 254), field("ODD", 'N', 255, 200), field("NONE", 'C', 0)};
    DbfHeader header;
    FieldTable table;
    ASSERT_EQ(read_bytes(dbf_bytes(layout), header, table), 3);
    EXPECT_EQ(table.fields[0].length, 254);
    EXPECT_EQ(table.fields[1].length, 255);
    EXPECT_EQ(table.fields[1].decimals, 200);
    EXPECT_EQ(table.fields[2].length, 0);
}

// header_length bounds the 32-byte blocks read, and a block that begins with the
// terminator ends them before that bound.
TEST(HeaderReader, HeaderLengthBoundsTheDescriptorsAndTheTerminatorEndsThem) {
    struct Case {
        int header_length;
        int expected;
    };
    const int n = 3;
    const Case cases[] = {
        {0, 0},
        {32, 0},
        {33, 0},
        {34, 0},
        {35, 1},
        {32 + 32 * n, n},
        {32 + 32 * n + 1, n},  // the terminator right after the descriptors
        {32 + 32 * n + 2, n},  // and one more byte before the records
        {32 + 32 * n + 3, n},  // the block that begins with the terminator is none
        {32 + 32 * 32 + 1, n},  // room for 32 descriptors, three in use
        {65535, n},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("header_length " + std::to_string(c.header_length));
        DbfLayout layout = three_fields();
        layout.header_length = c.header_length;
        DbfHeader header;
        FieldTable table;
        EXPECT_EQ(read_bytes(dbf_bytes(layout), header, table), c.expected);
        EXPECT_EQ(table.count, c.expected);
        EXPECT_EQ(header.header_length, c.header_length);
    }
}

TEST(HeaderReader, TheTerminatorEndsTheDescriptorsWhereverTheFileEndsAfterIt) {
    struct Case {
        const char* what;
        int header_length;
        bool terminator;
        std::string after_header;
        int expected;
    };
    const int room = 32 + 32 * 32 + 1;  // room for 32 descriptors
    const std::string zeros(room - (32 + 32 * 3 + 1), '\0');
    const std::string record = "1" + std::string(29, ' ') + "XY";  // flag, then data
    const Case cases[] = {
        {"right after the last descriptor", 32 + 32 * 3 + 1, true, record, 3},
        {"with zeros after it up to header_length", room, true, zeros + record, 3},
        {"zeros after it and the file ending inside them", room, true, zeros.substr(0, 40), 3},
        {"the file ending right after it", room, true, "", 3},
        {"the file ending right after it, header_length 65535", 65535, true, "", 3},
        {"blocks of 0x0D after it", room, true, std::string(64, '\r'), 3},
        // Without a terminator header_length alone counts the blocks.
        {"none, header_length right after the descriptors", 32 + 32 * 3 + 1, false, record, 3},
        {"none, header_length calling for one block more", 32 + 32 * 3 + 3, false, record, 4},
        {"none, and the file ending inside a block called for", room, false, record, -1},
        {"none, and the file ending at a block called for", 32 + 32 * 3 + 3, false, "", -1},
        {"none, header_length 65535 on a short file", 65535, false, record, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DbfLayout layout = three_fields();
        layout.header_length = c.header_length;
        layout.terminator = c.terminator;
        layout.after_header = c.after_header;
        DbfHeader header;
        FieldTable table;
        expect_read(dbf_bytes(layout), c.expected, header, table);
        if (c.expected > 0) {
            EXPECT_EQ(field_name(table.fields[2]), "JOINED");
        }
    }
}

TEST(HeaderReader, ATerminatorInTheFirstBlockMeansNoFields) {
    DbfLayout layout;
    layout.header_length = 32 + 32 * 32 + 1;
    layout.after_header = std::string(32 * 32, '\0');
    DbfHeader header;
    FieldTable table;
    EXPECT_EQ(read_bytes(dbf_bytes(layout), header, table), 0);
    EXPECT_EQ(table.count, 0);
}

// Only a block's first byte can end the descriptors: 0x0D anywhere else in a block is
// part of the descriptor.
TEST(HeaderReader, AnEndByteInsideABlockIsNoTerminator) {
    DbfLayout layout = three_fields();
    layout.fields[1].name = "BAL\rANCE";
    layout.fields[2].length = 13;
    DbfHeader header;
    FieldTable table;
    ASSERT_EQ(read_bytes(dbf_bytes(layout), header, table), 3);
    EXPECT_EQ(field_name(table.fields[1]), "BAL\rANCE");
    EXPECT_EQ(table.fields[2].length, 13);
}

TEST(HeaderReader, WithoutATerminatorTheBlockAfterTheDescriptorsIsReadAsOneMore) {
    DbfLayout layout = three_fields();
    layout.header_length = 32 + 32 * 3 + 3;
    layout.terminator = false;
    layout.after_header = "1" + std::string(29, ' ') + "XY";  // a record: flag, then data
    DbfHeader header;
    FieldTable table;
    ASSERT_EQ(read_bytes(dbf_bytes(layout), header, table), 4);
    const FieldDescriptor& phantom = table.fields[3];
    EXPECT_EQ(field_name(phantom), "1");  // the record's flag, then blanks made NUL
    for (int i = 1; i < kFieldNameBytes; ++i) EXPECT_EQ(phantom.name[i], '\0') << i;
    EXPECT_EQ(phantom.type, ' ');  // blanks outside the name stay blanks
    EXPECT_EQ(phantom.length, ' ');
    EXPECT_EQ(phantom.reserved[13], 'Y');
}

TEST(HeaderReader, AFileCutShortAnywhereBeforeItsLastDescriptorEndsIsRefused) {
    const std::string whole = dbf_bytes(three_fields());
    const std::size_t descriptors_end = 32 + 32 * 3;
    for (std::size_t size = 0; size < descriptors_end; ++size) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        DbfHeader header;
        FieldTable table;
        mark(table);
        EXPECT_EQ(read_bytes(whole.substr(0, size), header, table), -1);
        expect_marked(table);
    }
    // Without its terminator the file still holds every descriptor called for.
    DbfHeader header;
    FieldTable table;
    EXPECT_EQ(read_bytes(whole.substr(0, descriptors_end), header, table), 3);
}

TEST(HeaderReader, AHeaderOfFewerThan32BytesIsHeldAsFarAsItGoes) {
    DbfHeader header;
    FieldTable table;
    EXPECT_EQ(read_bytes(std::string("\x03\x5B\x07", 3), header, table), -1);
    EXPECT_EQ(header.version, 0x03);
    EXPECT_EQ(header.update_year, 0x5B);
    EXPECT_EQ(header.update_month, 7);
    EXPECT_EQ(header.update_day, 0);
    EXPECT_EQ(header.header_length, 0);
}

// dBase III, dBase IV and 5, FoxPro, FoxBASE and Visual FoxPro tables lay out their
// header and descriptors alike; every other first byte is refused.
TEST(HeaderReader, TheKindsOfTableReadAndNoOthers) {
    const unsigned char read[] = {0x03, 0x83, 0x7B, 0x8B, 0xF5, 0xFB, 0x30, 0x31, 0x32};
    for (int version = 0; version < 256; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        bool accepted = std::find(std::begin(read), std::end(read), version) != std::end(read);
        DbfLayout layout = three_fields();
        layout.version = static_cast<unsigned char>(version);
        DbfHeader header;
        FieldTable table;
        mark(table);
        EXPECT_EQ(read_bytes(dbf_bytes(layout), header, table), accepted ? 3 : -1);
        EXPECT_EQ(table_kind(header.version).family != TableFamily::kNotRead, accepted);
        // The header holds the 32 bytes read whatever the verdict.
        EXPECT_EQ(header.version, version);
        EXPECT_EQ(header.header_length, 32 + 32 * 3 + 1);
        if (!accepted) {
            expect_marked(table);
        } else {
            EXPECT_EQ(table.count, 3);
            EXPECT_EQ(field_name(table.fields[2]), "JOINED");
        }
    }
}

TEST(TableKind, EachFirstByteHasItsNameAndItsMemoFile) {
    struct Case {
        unsigned char first_byte;
        const char* with_article;
        const char* memo_extension;
    } cases[] = {
        {0x03, "a dBase III table", ""},
        {0x83, "a dBase III table with a memo file", ".DBT"},
        {0x7B, "a dBase IV or 5 table with a memo file", ".DBT"},
        {0x8B, "a dBase IV table with a memo file", ".DBT"},
        {0xF5, "a FoxPro table with a memo file", ".FPT"},
        {0xFB, "a FoxBASE table", ""},
        {0x30, "a Visual FoxPro table", ".FPT"},
        {0x31, "a Visual FoxPro table with an autoincrement field", ".FPT"},
        {0x32, "a Visual FoxPro table with a varchar or varbinary field", ".FPT"},
        {0x43, "a dBase IV SQL table", ""},
        {0x63, "a dBase IV SQL catalog", ""},
        {0xCB, "a dBase IV SQL table with a memo file", ""},
        {0x05, "an unknown kind", ""},
    };
    for (const Case& c : cases) {
        const TableKind& kind = table_kind(c.first_byte);
        EXPECT_EQ(kind_with_article(kind), c.with_article);
        EXPECT_STREQ(kind.memo_extension, c.memo_extension) << c.with_article;
    }
}

// Visual FoxPro ends its descriptors with the terminator and then a 263-byte back-link,
// inside header_length; the flags byte of each descriptor marks its system fields.
TEST(HeaderReader, VisualFoxProSystemFieldsAndTheBackLink) {
    DbfLayout layout;
    layout.version = 0x30;
    layout.back_link = true;
    layout.fields = {field("NAME", 'C', 20), field("PRICE", 'N', 8, 2, 0x02),
                     field("_NullFlags", '0', 1, 0, 0x05)};
    std::string bytes = dbf_bytes(layout);
    DbfHeader header;
    FieldTable table;
    ASSERT_EQ(read_bytes(bytes, header, table), 3);
    EXPECT_EQ(header.header_length, 32 + 32 * 3 + 1 + 263);
    EXPECT_EQ(field_name(table.fields[2]), "_NullFlags");
    EXPECT_EQ(table.fields[2].type, '0');
    EXPECT_FALSE(is_system_field(header, table.fields[0]));
    EXPECT_FALSE(is_system_field(header, table.fields[1]));  // nullable only
    EXPECT_TRUE(is_system_field(header, table.fields[2]));
    FieldTable held;
    EXPECT_EQ(held_field_table(header, table, held), -1);
    ASSERT_EQ(held.count, 2);
    EXPECT_EQ(field_name(held.fields[1]), "PRICE");

    // The same flags byte in a dBase III table is a reserved byte that marks nothing.
    bytes[0] = 0x03;
    ASSERT_EQ(read_bytes(bytes, header, table), 3);
    EXPECT_FALSE(is_system_field(header, table.fields[2]));
}

// What each kind of field becomes in the table the procedures are made from.
TEST(HeldFieldTable, EachKindHeldOrTheTableRefusedNamingTheField) {
    struct Case {
        unsigned char first_byte;
        char type;
        char held;  // 0: refused
    } cases[] = {
        // A dBase III table's fields stand as they are, whatever their letter.
        {0x03, 'F', 'F'}, {0x83, 'G', 'G'}, {0x03, 'I', 'I'}, {0x83, 'c', 'c'},
        {0x8B, 'C', 'C'}, {0x8B, 'N', 'N'}, {0xF5, 'D', 'D'}, {0x30, 'L', 'L'},
        {0x8B, 'F', 'N'}, {0xF5, 'F', 'N'}, {0x30, 'F', 'N'},
        {0xF5, 'M', 'M'}, {0xF5, 'G', 'M'}, {0xF5, 'P', 'M'}, {0x30, 'W', 'M'}, {0x32, 'G', 'M'},
        {0x7B, 'B', 'M'}, {0x8B, 'B', 'M'},
        {0x30, 'B', 0}, {0xF5, 'B', 0}, {0x30, 'I', 0}, {0x31, 'I', 0}, {0x30, 'Y', 0},
        {0x30, 'T', 0}, {0x32, 'V', 0}, {0x32, 'Q', 0}, {0x8B, 'c', 0}, {0xFB, '0', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("first byte ") + std::to_string(c.first_byte) + ", type " + c.type);
        DbfLayout layout = three_fields();
        layout.version = c.first_byte;
        layout.fields.insert(layout.fields.begin() + 1, field("ID", c.type, 4));
        DbfHeader header;
        FieldTable stored;
        ASSERT_EQ(read_bytes(dbf_bytes(layout), header, stored), 4);
        FieldTable held;
        mark(held);
        int unheld = held_field_table(header, stored, held);
        if (c.held == 0) {
            EXPECT_EQ(unheld, 1);
            expect_marked(held);
            EXPECT_EQ(unheld_field_text(stored, unheld),
                      std::string("field ID is of type ") + c.type + ", which a dBase III procedure cannot hold");
            continue;
        }
        EXPECT_EQ(unheld, -1);
        ASSERT_EQ(held.count, 4);
        EXPECT_EQ(held.fields[1].type, c.held);
        EXPECT_EQ(held.fields[1].length, 4);
        EXPECT_EQ(field_name(held.fields[2]), "BALANCE");
        EXPECT_EQ(held.fields[2].decimals, 2);
    }
}

// The text names the field by its number when it has no name, and shows a control
// code in its name or letter by its code.
TEST(HeldFieldTable, TheRefusalShowsEveryByte) {
    DbfLayout layout;
    layout.version = 0x30;
    layout.fields = {field("", 'I', 4), field("A\x1b", '\x01', 4)};
    DbfHeader header;
    FieldTable stored;
    ASSERT_EQ(read_bytes(dbf_bytes(layout), header, stored), 2);
    EXPECT_EQ(unheld_field_text(stored, 0), "field 1 is of type I, which a dBase III procedure cannot hold");
    EXPECT_EQ(unheld_field_text(stored, 1), "field A\\x1B is of type \\x01, which a dBase III procedure cannot hold");
}

TEST(HeaderReader, BlanksBecomeNulInTheNameBytesOnly) {
    struct Case {
        std::string bytes;  // all 11 name bytes
        std::string name;
    };
    const Case cases[] = {
        {name_bytes("CITY       "), "CITY"},
        {name_bytes("A B        "), "A"},
        {name_bytes("LAST NAME\0\0"), "LAST"},
        {name_bytes(" LEAD\0\0\0\0\0\0"), ""},
        {name_bytes("ABCDEFGHIJK"), "ABCDEFGHIJK"},  // no NUL: 11 bytes, never the type
        {name_bytes("%s%n%d\0\0\0\0\0"), "%s%n%d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name bytes '" + c.bytes + "'");
        ASSERT_EQ(c.bytes.size(), 11u);
        DbfLayout layout;
        layout.fields = {field("X", 'C', 5)};
        std::string bytes = dbf_bytes(layout);
        bytes.replace(kDescriptorAt, 11, c.bytes);
        bytes[kDescriptorAt + 11] = ' ';        // type
        bytes[kDescriptorAt + 13] = ' ';        // data address
        bytes[kDescriptorAt + 17] = ' ';        // decimals
        bytes[kDescriptorAt + 20] = ' ';        // reserved
        DbfHeader header;
        FieldTable table;
        ASSERT_EQ(read_bytes(bytes, header, table), 1);
        const FieldDescriptor& f = table.fields[0];
        EXPECT_EQ(field_name(f), c.name);
        for (int i = 0; i < kFieldNameBytes; ++i) {
            char stored = c.bytes[i] == ' ' ? '\0' : c.bytes[i];
            EXPECT_EQ(f.name[i], stored) << "name byte " << i;
        }
        EXPECT_EQ(f.type, ' ');
        EXPECT_EQ(f.data_address[1], ' ');
        EXPECT_EQ(f.decimals, ' ');
        EXPECT_EQ(f.reserved[2], ' ');
    }
}

TEST(HeaderReader, TheTableHoldsAt256DescriptorsAndAFileWithMoreIsRefused) {
    DbfLayout layout;
    for (int i = 0; i < kMaxFields + 1; ++i) layout.fields.push_back(field("F" + std::to_string(i + 1)));
    struct Case {
        int fields;
        int header_length;
        bool terminator;
        int expected;
    };
    const Case cases[] = {
        {256, 32 + 32 * 256 + 1, true, 256},
        {256, 32 + 32 * 256 + 2, true, 256},
        {256, 65535, true, 256},    // the terminator after the 256th ends them
        {257, 32 + 32 * 257 + 1, true, -1},  // a 257th descriptor before the terminator
        {256, 32 + 32 * 256 + 3, false, -1},  // a 257th block called for, no terminator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fields) + " fields, header_length " +
                     std::to_string(c.header_length));
        DbfLayout sized = layout;
        sized.fields.resize(static_cast<std::size_t>(c.fields));
        sized.header_length = c.header_length;
        sized.terminator = c.terminator;
        DbfHeader header;
        FieldTable table;
        expect_read(dbf_bytes(sized), c.expected, header, table);
        if (c.expected > 0) {
            EXPECT_EQ(field_name(table.fields[255]), "F256");
        }
    }
}

TEST(HeaderReader, BadInputIsRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    DbfLayout header_only;
    header_only.header_length = 32;
    DbfLayout long_on_short = three_fields();
    long_on_short.header_length = 65535;
    long_on_short.terminator = false;
    DbfLayout a_few_over = three_fields();
    a_few_over.header_length = 32 + 32 * 5 + 1;  // calls for five; the file holds three
    a_few_over.terminator = false;
    const Case cases[] = {
        {"empty file", ""},
        {"31 bytes", dbf_bytes(three_fields()).substr(0, 31)},
        {"32 bytes of a header that calls for three descriptors",
         dbf_bytes(three_fields()).substr(0, 32)},
        {"header_length 65535 on a short file without a terminator", dbf_bytes(long_on_short)},
        {"more descriptors called for than the file holds, no terminator",
         dbf_bytes(a_few_over)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DbfHeader header;
        FieldTable table;
        expect_read(c.bytes, -1, header, table);
    }
    // A header alone is a data file of no fields when it calls for none.
    DbfHeader header;
    FieldTable table;
    EXPECT_EQ(read_bytes(dbf_bytes(header_only).substr(0, 32), header, table), 0);
    EXPECT_EQ(table.count, 0);
}

TEST(HeaderReader, WhereTheStreamStandsOnEntryChangesNothing) {
    DbfLayout layout = three_fields();
    layout.record_count = 70000;
    const std::string bytes = dbf_bytes(layout);
    for (Start start : {Start::AtEnd, Start::PastEnd}) {
        DbfHeader header;
        FieldTable table;
        ASSERT_EQ(read_bytes(bytes, header, table, start), 3);
        EXPECT_EQ(header.record_count, 70000u);
        EXPECT_EQ(field_name(table.fields[0]), "NAME");
        EXPECT_EQ(field_name(table.fields[2]), "JOINED");
    }
}

TEST(HeaderReader, NothingBeyondTheLastDescriptorOrTheTerminatorIsRead) {
    struct Case {
        int header_length;
        long end;  // where the reading stops
    };
    const Case cases[] = {
        {32 + 32 * 3 + 2, 32 + 32 * 3},      // header_length ends it: no terminator read
        {32 + 32 * 32 + 1, 32 + 32 * 3 + 1},  // the terminator ends it, and nothing after
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("header_length " + std::to_string(c.header_length));
        DbfLayout layout = three_fields();
        layout.header_length = c.header_length;
        std::string bytes = dbf_bytes(layout);
        std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
        ASSERT_NE(file, nullptr);
        DbfHeader header;
        FieldTable table;
        EXPECT_EQ(read_dbf_header(file, header, table), 3);
        EXPECT_EQ(std::ftell(file), c.end);
        std::fclose(file);
    }
}

TEST(HeaderReader, NoStreamIsNotADataFile) {
    DbfHeader header;
    FieldTable table;
    EXPECT_EQ(read_dbf_header(nullptr, header, table), -1);
}

TEST(FieldName, EndsAtTheFirstNulOrAfterElevenBytes) {
    FieldDescriptor f;
    std::memcpy(f.name, "AB\0CD\0\0\0\0\0\0", 11);
    EXPECT_EQ(field_name(f), "AB");
    std::memcpy(f.name, "ABCDEFGHIJK", 11);
    f.type = 'C';
    EXPECT_EQ(field_name(f), "ABCDEFGHIJK");
    std::memset(f.name, 0, 11);
    EXPECT_EQ(field_name(f), "");
}

TEST(DbaseName, ALetterThenLettersDigitsOrUnderscoresAtMostTen) {
    struct Case {
        std::string name;
        bool dbase;
    };
    const Case cases[] = {
        {"NAME", true},        {"name", true},         {"N", true},
        {"CUST_NO_2", true},   {"ABCDEFGHIJ", true},   {"ABCDEFGHIJK", false},
        {"", false},           {"1ST", false},         {"_ID", false},
        {"marker-col", false}, {"A.B", false},         {"A\rB", false},
        {"C\x1A" "D", false},  {"CAF\x82", false},     {"A B", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_dbase_name(c.name), c.dbase) << c.name;
}
