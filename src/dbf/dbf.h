// The data file's header and field descriptors, as the program holds them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

constexpr int kMaxFields = 256;
constexpr int kFieldNameBytes = 11;

struct DbfHeader {
    unsigned char version = 0;  // 0x03 plain data file, 0x83 one with memo fields
    unsigned char update_year = 0;
    unsigned char update_month = 0;
    unsigned char update_day = 0;
    std::uint32_t record_count = 0;
    std::uint16_t header_length = 0;
    std::uint16_t record_length = 0;
    unsigned char reserved[20] = {};
};

struct FieldDescriptor {
    char name[kFieldNameBytes] = {};  // blanks made NUL; may hold no NUL at all
    char type = 0;
    unsigned char data_address[4] = {};
    unsigned char length = 0;
    unsigned char decimals = 0;
    unsigned char reserved[14] = {};
};

struct FieldTable {
    int count = 0;
    FieldDescriptor fields[kMaxFields];
};

// Memo fields have no memory variable.
inline bool is_memo(const FieldDescriptor& field) { return field.type == 'M'; }

// The name up to its first NUL, never past its 11 bytes.
std::string_view field_name(const FieldDescriptor& field);

// dBase keeps this many characters of a name.
constexpr std::size_t kDbaseNameMax = 10;

// Whether dBase can name a field so: a letter, then letters, digits or underscores, at
// most 10 characters. Small letters count, as dBase compares names in capitals.
bool is_dbase_name(std::string_view name);
// A letter, digit or underscore: what a dBase name holds after its first letter.
bool is_dbase_name_character(char c);

// Why a file is not ours.
enum class HeaderRefusal {
    kNone,
    kShorterThanHeader,      // fewer than 32 bytes, or no stream
    kOtherKind,              // a first byte other than 3 or 131
    kTooManyDescriptors,     // more than 256 before the terminator
    kEndsInsideDescriptors,  // the file ends inside a block called for
};

// Reads the header and the descriptors: the blocks that header_length calls for, up
// to the first one that begins with the 0x0D terminator. Returns the number of
// descriptors, or -1 for a file that is not ours, and then says why in *refusal when
// it is given.
int read_dbf_header(std::FILE* file, DbfHeader& header, FieldTable& table,
                    HeaderRefusal* refusal = nullptr);

// The kind of table that a first byte other than 3 or 131 marks, by what other programs
// write there: "a Visual FoxPro table" for 0x30, "an unknown kind" for a byte none writes.
const char* table_kind(unsigned char first_byte);
