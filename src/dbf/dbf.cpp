// The header reader: the 32-byte file header and the field descriptors after it.
#include "dbf/dbf.h"

#include <cstring>

#include "ascii.h"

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

// 0x03 is a plain data file, 0x83 one with memo fields; nothing else is ours.
constexpr unsigned char kPlainFile = 0x03;
constexpr unsigned char kMemoFile = 0x83;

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

const char* table_kind(unsigned char first_byte) {
    struct Kind {
        unsigned char first_byte;
        const char* kind;
    };
    static constexpr Kind kKinds[] = {
        {0x02, "a dBase II or FoxBASE table"},
        {0x04, "a dBase 7 table"},         {0x8C, "a dBase 7 table"},
        {0x30, "a Visual FoxPro table"},   {0x31, "a Visual FoxPro table"},
        {0x32, "a Visual FoxPro table"},
        {0x43, "a dBase IV table"},        {0x63, "a dBase IV table"},
        {0x7B, "a dBase IV table"},        {0x8B, "a dBase IV table"},
        {0xCB, "a dBase IV table"},
        {0xF5, "a FoxPro table"},          {0xFB, "a FoxBASE table"},
    };
    for (const Kind& entry : kKinds)
        if (entry.first_byte == first_byte) return entry.kind;
    return "an unknown kind";
}

std::string_view field_name(const FieldDescriptor& field) {
    const void* nul = std::memchr(field.name, '\0', kFieldNameBytes);
    std::size_t length = nul ? static_cast<const char*>(nul) - field.name : kFieldNameBytes;
    return std::string_view(field.name, length);
}

bool is_dbase_name_character(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '_'; }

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
    if (header.version != kPlainFile && header.version != kMemoFile)
        return refuse(HeaderRefusal::kOtherKind);

    // Filled aside and stored only when complete: a refused file leaves the table as
    // it was, and a file cut short never yields part of its fields. header_length
    // bounds the blocks read; the terminator ends them sooner, as writers leave room
    // for more descriptors than they fill.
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
