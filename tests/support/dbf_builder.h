// Small data files for tests: a header, descriptors and a few bytes of records.
#pragma once

#include <string>
#include <vector>

struct FieldLayout {
    std::string name;  // up to 11 bytes; shorter names are filled with NUL
    char type = 'C';
    unsigned length = 10;
    unsigned decimals = 0;
    unsigned char flags = 0;  // byte 18: Visual FoxPro's field flags, 0x01 a system field
};

struct DbfLayout {
    unsigned char version = 0x03;
    unsigned char year = 91, month = 7, day = 3;
    unsigned record_count = 0;
    std::vector<FieldLayout> fields;
    int header_length = -1;    // -1: 32 + 32 x fields + 1 (+ 263), as writers store it
    bool back_link = false;    // Visual FoxPro's 263 bytes after the terminator
    bool terminator = true;    // false: after_header follows the descriptors directly
    std::string after_header = std::string(32, ' ');  // record bytes after the terminator
};

// The file's bytes: header, descriptors, the 0x0D terminator, the back-link, then
// after_header.
std::string dbf_bytes(const DbfLayout& layout);

// A fresh temporary directory for one test, removed with everything in it at exit.
std::string temp_dir();
// Writes bytes to dir/name and returns the path.
std::string write_temp_file(const std::string& dir, const std::string& name, const std::string& bytes);
