// The data file's header and field descriptors, as the program holds them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "ascii.h"

constexpr int kMaxFields = 256;
constexpr int kFieldNameBytes = 11;

struct DbfHeader {
    unsigned char version = 0;  // the kind of table: see table_kind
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

// Memo fields have no memory variable. In the field table the procedures are made
// from every memo kind is M (see held_field_table).
inline bool is_memo(const FieldDescriptor& field) { return field.type == 'M'; }

// The name up to its first NUL, never past its 11 bytes.
std::string_view field_name(const FieldDescriptor& field);

// dBase keeps this many characters of a name.
constexpr std::size_t kDbaseNameMax = 10;

// Whether dBase can name a field so: a letter, then letters, digits or underscores, at
// most 10 characters. Small letters count, as dBase compares names in capitals.
bool is_dbase_name(std::string_view name);
// A letter, digit or underscore: what a dBase name holds after its first letter.
constexpr bool is_dbase_name_character(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '_'; }

// Why a file is not ours.
enum class HeaderRefusal {
    kNone,
    kShorterThanHeader,      // fewer than 32 bytes, or no stream
    kOtherKind,              // a first byte of a kind not read (table_kind)
    kTooManyDescriptors,     // more than 256 before the terminator
    kEndsInsideDescriptors,  // the file ends inside a block called for
};

// Reads the header and the descriptors: the blocks that header_length calls for, up
// to the first one that begins with the 0x0D terminator. Returns the number of
// descriptors, or -1 for a file that is not ours, and then says why in *refusal when
// it is given.
int read_dbf_header(std::FILE* file, DbfHeader& header, FieldTable& table,
                    HeaderRefusal* refusal = nullptr);

// The makers whose tables are read, each with its own field kinds.
enum class TableFamily {
    kDbase3,        // 0x03, 0x83: every field as it stands, as dBase III takes it
    kDbase4,        // 0x7B, 0x8B: B is a binary memo
    kFoxPro,        // 0xF5, 0xFB
    kVisualFoxPro,  // 0x30 to 0x32: system fields, and a back-link after the terminator
    kNotRead,       // every other first byte
};

// What a first byte marks, by what the programs that write it mean by it.
struct TableKind {
    const char* name;            // "FoxPro table with a memo file"; "unknown kind"
    TableFamily family;
    const char* memo_extension;  // ".DBT", ".FPT", or "" for a kind with no memo file
};

const TableKind& table_kind(unsigned char first_byte);
// The kind's name after "a" or "an", as a refusal says it.
std::string kind_with_article(const TableKind& kind);

// A Visual FoxPro field its maker keeps for itself (_NullFlags): no user's data.
bool is_system_field(const DbfHeader& header, const FieldDescriptor& field);

// The fields a dBase III procedure is made from: a dBase III table's as they stand;
// in the other kinds read, system fields left out and each kind as the dBase III letter
// that holds it (F as N, every memo kind as M). Returns -1 when every field can be
// held, else the index in stored of the first field that cannot, and held is then
// left as it was.
int held_field_table(const DbfHeader& header, const FieldTable& stored, FieldTable& held);
// The memo file a table keeps beside it, by its kind: ".DBT" for the dBase kinds that
// have one, ".FPT" for the FoxPro kinds when a field holds memos, "" for none.
const char* memo_file_extension(const DbfHeader& header, const FieldTable& stored);

// Why a table is not generated from, after its name and ": ": "field ID is of type I,
// which a dBase III procedure cannot hold".
std::string unheld_field_text(const FieldTable& stored, int index);
