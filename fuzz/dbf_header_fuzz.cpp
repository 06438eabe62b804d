// Any bytes as a data file: the header reader either refuses them or fills the table
// with the descriptors header_length calls for up to the terminator, all inside the
// file; the structure listing of whatever it accepts is built without fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dbf/dbf.h"
#include "dbf/structure.h"

namespace {

void check(bool fact, const char* what) {
    if (!fact) {
        std::fprintf(stderr, "header reader: %s\n", what);
        std::abort();
    }
}

// The table lives outside the call, as the run's own does; a marker in every slot
// shows what the reader wrote.
FieldTable table;
FieldTable held;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // fmemopen wants a buffer it may think of as writable; the copy also ends where
    // the file ends, so any read past it is the sanitizer's to see.
    std::vector<char> bytes(data, data + size);
    char none = 0;
    std::FILE* file = fmemopen(size ? bytes.data() : &none, size, "rb");
    check(file != nullptr, "fmemopen failed");

    constexpr int kUntouched = -7;
    table.count = kUntouched;
    std::memset(table.fields[0].name, 'Q', kFieldNameBytes);
    DbfHeader header;
    // The reader must not depend on where the stream stands.
    if (size > 0) std::fseek(file, static_cast<long>(data[size - 1] % (size + 1)), SEEK_SET);
    int count = read_dbf_header(file, header, table);
    std::fclose(file);

    if (size >= 32) {
        check(header.version == data[0], "version is not the first byte");
        check(header.header_length == (data[8] | (data[9] << 8)), "header_length misread");
    }
    if (count == -1) {
        check(table.count == kUntouched, "a refused file changed the table");
        return 0;
    }
    check(size >= 32, "a file shorter than its header was accepted");
    check(table_kind(data[0]).family != TableFamily::kNotRead, "a kind not read was accepted");
    check(count >= 0 && count <= kMaxFields, "count out of range");
    check(table.count == count, "count and table disagree");
    unsigned called_for = header.header_length <= 34 ? 0 : (header.header_length - 34 + 31) / 32;
    check(static_cast<unsigned>(count) <= called_for, "more descriptors than header_length calls for");
    check(32 + 32 * static_cast<std::size_t>(count) <= size, "descriptors past the end of the file");
    // Fewer than called for only where the terminator ends them.
    if (static_cast<unsigned>(count) < called_for)
        check(32 + 32 * static_cast<std::size_t>(count) < size && data[32 + 32 * count] == 0x0D,
              "descriptors ended before the terminator");
    for (int i = 0; i < count; ++i) {
        const FieldDescriptor& field = table.fields[i];
        const std::uint8_t* block = data + 32 + 32 * i;
        check(field.type == static_cast<char>(block[11]), "type letter misread");
        check(field.length == block[16], "width misread");
        check(field_name(field).size() <= kFieldNameBytes, "name longer than its bytes");
        check(field_name(field).find(' ') == std::string::npos, "a blank left in a name");
    }

    // The procedures' table: the stored fields in order, each as a dBase III letter
    // (a dBase III table's as they stand), or the first one no procedure holds.
    int unheld = held_field_table(header, table, held);
    if (unheld >= 0) {
        check(unheld < count, "a refusal names no field");
        check(!unheld_field_text(table, unheld).empty(), "a refusal says nothing");
    } else {
        check(held.count <= count, "more fields held than stored");
        bool dbase3 = table_kind(header.version).family == TableFamily::kDbase3;
        for (int i = 0; i < held.count; ++i)
            check(dbase3 || (held.fields[i].type != '\0' && std::strchr("CNDLM", held.fields[i].type) != nullptr),
                  "a letter dBase III lacks held");
    }
    std::string memo = memo_file_extension(header, table);
    check(memo.empty() || memo == ".DBT" || memo == ".FPT", "a memo file of another kind");

    // The listing shows every field, odd letters and unterminated names included.
    std::string listing = structure_listing("FUZZ.DBF", header, table);
    check(!listing.empty() && listing.back() == '\n', "listing not ended by a line end");
    return 0;
}
