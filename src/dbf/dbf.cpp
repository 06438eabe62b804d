// The header reader: the 32-byte file header and the field descriptors after it.
#include "dbf/dbf.h"

#include <cstring>

#include "ascii.h"
#include "cp437.h"

namespace {

constexpr int kHeaderBytes = 32;
constexpr int kDescriptorBytes = 32;

// Offsets in the file header.
constexpr int kVersionAt = 0;
constexpr int kYearAt = 1;
constexpr int kMonthAt = 2;
constexpr int kDayAt = 3;
constexpr int kRecordCountAt = 4;
constexpr int kHeaderLengthAt = 8;
constexpr int kRecordLengthAt = 10;
constexpr int kHeaderReservedAt = 12;

// Offsets in a field descriptor.
constexpr int kNameAt = 0;
constexpr int kTypeAt = 11;
constexpr int kDataAddressAt = 12;
constexpr int kLengthAt = 16;
constexpr int kDecimalsAt = 17;
constexpr int kFieldReservedAt = 18;

// Bit 0 of a Visual FoxPro descriptor's flags byte (offset 18) marks a system field.
constexpr unsigned char kSystemFieldFlag = 0x01;

unsigned u16_at(const unsigned char* p) { return p[0] | (p[1] << 8); }

std::uint32_t u32_at(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void decode_header(const unsigned char* head, DbfHeader& header) {
    header.version = head[kVersionAt];
    header.update_year = head[kYearAt];
    header.update_month = head[kMonthAt];
    header.update_day = head[kDayAt];
    header.record_count = u32_at(head + kRecordCountAt);
    header.header_length = static_cast<std::uint16_t>(u16_at(head + kHeaderLengthAt));
    header.record_length = static_cast<std::uint16_t>(u16_at(head + kRecordLengthAt));
    std::memcpy(header.reserved, head + kHeaderReservedAt, sizeof header.reserved);
}

void decode_descriptor(const unsigned char* block, FieldDescriptor& field) {
    std::memcpy(field.name, block + kNameAt, kFieldNameBytes);
    // Other writers fill names with blanks; a blank ends the name wherever it stands.
    for (char& c : field.name)
        if (c == ' ') c = '\0';
    field.type = static_cast<char>(block[kTypeAt]);
    std::memcpy(field.data_address, block + kDataAddressAt, sizeof field.data_address);
    field.length = block[kLengthAt];
    field.decimals = block[kDecimalsAt];
    std::memcpy(field.reserved, block + kFieldReservedAt, sizeof field.reserved);
}

// The byte that ends the descriptors: a block that begins with it is no descriptor.
constexpr unsigned char kTerminator = 0x0D;

}  // namespace

const TableKind& table_kind(unsigned char first_byte) {
    struct Entry {
        unsigned char first_byte;
        TableKind kind;
    };
    using F = TableFamily;
    static constexpr Entry kKinds[] = {
        {0x03, {"dBase III table", F::kDbase3, ""}},
        {0x83, {"dBase III table with a memo file", F::kDbase3, ".DBT"}},
        {0x7B, {"dBase IV or 5 table with a memo file", F::kDbase4, ".DBT"}},
        {0x8B, {"dBase IV table with a memo file", F::kDbase4, ".DBT"}},
        {0xF5, {"FoxPro table with a memo file", F::kFoxPro, ".FPT"}},
        {0xFB, {"FoxBASE table", F::kFoxPro, ""}},
        {0x30, {"Visual FoxPro table", F::kVisualFoxPro, ".FPT"}},
        {0x31, {"Visual FoxPro table with an autoincrement field", F::kVisualFoxPro, ".FPT"}},
        {0x32, {"Visual FoxPro table with a varchar or varbinary field", F::kVisualFoxPro, ".FPT"}},
        // Not read: no dBase III program opens these.
        {0x02, {"dBase II or FoxBASE table", F::kNotRead, ""}},
        {0x04, {"dBase 7 table", F::kNotRead, ""}},
        {0x8C, {"dBase 7 table", F::kNotRead, ""}},
        {0x43, {"dBase IV SQL table", F::kNotRead, ""}},
        {0x63, {"dBase IV SQL catalog", F::kNotRead, ""}},
        {0xCB, {"dBase IV SQL table with a memo file", F::kNotRead, ""}},
    };
    static constexpr TableKind kUnknown{"unknown kind", F::kNotRead, ""};
    for (const Entry& entry : kKinds)
        if (entry.first_byte == first_byte) return entry.kind;
    return kUnknown;
}

std::string kind_with_article(const TableKind& kind) {
    char first = ascii_lower(kind.name[0]);
    bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u';
    return (vowel ? "an " : "a ") + std::string(kind.name);
}

bool is_system_field(const DbfHeader& header, const FieldDescriptor& field) {
    return table_kind(header.version).family == TableFamily::kVisualFoxPro &&
           (field.reserved[0] & kSystemFieldFlag) != 0;
}

namespace {

// The dBase III letter that holds a field of this kind, or 0 for one that none holds.
char held_type(TableFamily family, char type) {
    switch (type) {
    case 'C':
    case 'N':
    case 'D':
    case 'L': return type;
    case 'F': return 'N';  // a float is a number with decimals
    // General, picture and blob memos: text dBase III cannot edit, left out as memos are.
    case 'M':
    case 'G':
    case 'P':
    case 'W': return 'M';
    // Only dBase IV and 5 mean a binary memo by B; Visual FoxPro a double.
    case 'B': return family == TableFamily::kDbase4 ? 'M' : '\0';
    default: return '\0';
    }
}

}  // namespace

int held_field_table(const DbfHeader& header, const FieldTable& stored, FieldTable& held) {
    TableFamily family = table_kind(header.version).family;
    if (family == TableFamily::kDbase3) {
        held = stored;
        return -1;
    }
    FieldTable made;
    for (int i = 0; i < stored.count; ++i) {
        const FieldDescriptor& field = stored.fields[i];
        if (is_system_field(header, field)) continue;
        char type = held_type(family, field.type);
        if (type == '\0') return i;
        FieldDescriptor& copy = made.fields[made.count++];
        copy = field;
        copy.type = type;
    }
    held = made;
    return -1;
}

const char* memo_file_extension(const DbfHeader& header, const FieldTable& stored) {
    const TableKind& kind = table_kind(header.version);
    if (kind.family == TableFamily::kDbase3 || kind.family == TableFamily::kDbase4) return kind.memo_extension;
    for (int i = 0; i < stored.count; ++i)
        if (held_type(kind.family, stored.fields[i].type) == 'M') return kind.memo_extension;
    return "";
}

std::string unheld_field_text(const FieldTable& stored, int index) {
    const FieldDescriptor& field = stored.fields[index];
    std::string name = field_name(field).empty() ? std::to_string(index + 1) : escaped_name(field_name(field));
    return "field " + name + " is of type " + escaped_name(std::string_view(&field.type, 1)) +
           ", which a dBase III procedure cannot hold";
}

std::string_view field_name(const FieldDescriptor& field) {
    const void* nul = std::memchr(field.name, '\0', kFieldNameBytes);
    std::size_t length = nul ? static_cast<const char*>(nul) - field.name : kFieldNameBytes;
    return std::string_view(field.name, length);
}

bool is_dbase_name(std::string_view name) {
    if (name.empty() || name.size() > kDbaseNameMax || !is_ascii_letter(name[0])) return false;
    for (char c : name)
        if (!is_dbase_name_character(c)) return false;
    return true;
}

int read_dbf_header(std::FILE* file, DbfHeader& header, FieldTable& table,
                    HeaderRefusal* refusal) {
    auto refuse = [refusal](HeaderRefusal why) {
        if (refusal) *refusal = why;
        return -1;
    };
    if (refusal) *refusal = HeaderRefusal::kNone;
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) return refuse(HeaderRefusal::kShorterThanHeader);

    unsigned char head[kHeaderBytes] = {};
    std::size_t got = std::fread(head, 1, sizeof head, file);
    decode_header(head, header);
    if (got != sizeof head) return refuse(HeaderRefusal::kShorterThanHeader);
    if (table_kind(header.version).family == TableFamily::kNotRead) return refuse(HeaderRefusal::kOtherKind);

    // Filled aside and stored only when complete: a refused file leaves the table as
    // it was, and a file cut short never yields part of its fields. header_length
    // bounds the blocks read; the terminator ends them sooner, as writers leave room
    // for more descriptors than they fill, and Visual FoxPro puts its back-link there.
    FieldDescriptor read[kMaxFields];
    unsigned long total = got;
    int index = 0;
    while (total + 2 < header.header_length) {
        unsigned char block[kDescriptorBytes];
        if (std::fread(block, 1, 1, file) != 1) return refuse(HeaderRefusal::kEndsInsideDescriptors);
        if (block[0] == kTerminator) break;
        if (index == kMaxFields) return refuse(HeaderRefusal::kTooManyDescriptors);
        if (std::fread(block + 1, 1, sizeof block - 1, file) != sizeof block - 1)
            return refuse(HeaderRefusal::kEndsInsideDescriptors);
        total += sizeof block;
        decode_descriptor(block, read[index]);
        ++index;
    }
    for (int i = 0; i < index; ++i) table.fields[i] = read[i];
    table.count = index;
    return index;
}
