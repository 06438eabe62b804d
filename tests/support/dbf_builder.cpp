// Small data files for tests.
#include "dbf_builder.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Composes data files in memory and puts them in temporary directories that are removed at exit.
// dbf_bytes only appends, so the order of its statements fixes the offsets in the result. temp_dir
// records each directory it makes in a list that the exit handler walks, and write_temp_file
// stores the bytes under a given directory.
void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, so 123456 (0x0001E240) goes out as 40 E2 01 00.
void put32(std::string& out, unsigned value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::vector<std::string>& made_dirs() {
    static std::vector<std::string> dirs;
    return dirs;
}

void remove_made_dirs() {
    for (const std::string& dir : made_dirs()) {
        // Permissions come back first, because an ordinary user's rm cannot empty a directory that
        // is closed to writing or searching.
        std::string command = "chmod -R u+rwx '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'";
        if (std::system(command.c_str()) != 0) continue;
    }
}

}  // namespace

std::string dbf_bytes(const DbfLayout& layout) {
    unsigned record_length = 1;
    for (const FieldLayout& field : layout.fields) record_length += field.length;
    constexpr int kBackLinkBytes = 263;
    // Two fields give 32 + 64 + 1 = 97, or 360 with the back-link; a given length, even 0,
    // replaces the sum.
    int header_length = layout.header_length >= 0 ? layout.header_length
                                                  : 32 + 32 * static_cast<int>(layout.fields.size()) + 1 +
                                                        (layout.back_link ? kBackLinkBytes : 0);
    std::string out;
    out += static_cast<char>(layout.version);
    out += static_cast<char>(layout.year);
    out += static_cast<char>(layout.month);
    out += static_cast<char>(layout.day);
    put32(out, layout.record_count);
    put16(out, static_cast<unsigned>(header_length));
    put16(out, record_length);
    out += std::string(20, '\0');
    for (const FieldLayout& field : layout.fields) {
        // Each descriptor takes 32 bytes, 11 + 1 + 4 + 1 + 1 + 1 + 13, which puts the flags at
        // byte 18.
        std::string name = field.name.substr(0, 11);
        name.resize(11, '\0');
        out += name;
        out += field.type;
        out += std::string(4, '\0');
        out += static_cast<char>(field.length);
        out += static_cast<char>(field.decimals);
        out += static_cast<char>(field.flags);
        out += std::string(13, '\0');
    }
    if (layout.terminator) out += '\r';
    if (layout.back_link) out += std::string(kBackLinkBytes, '\0');
    return out + layout.after_header;
}

std::string temp_dir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/scriblet-test-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    // Calling made_dirs() here constructs the list before the handler is registered. Exit work
    // runs in reverse order, so the handler still finds the list alive.
    if (made_dirs().empty()) std::atexit(remove_made_dirs);
    made_dirs().push_back(pattern);
    return pattern;
}

std::string write_temp_file(const std::string& dir, const std::string& name, const std::string& bytes) {
    std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}
