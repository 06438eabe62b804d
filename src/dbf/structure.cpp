// The structure listing: the lines that show a data file's name, record count, date
// and fields.
#include "dbf/structure.h"

#include <cstdio>

namespace {

// Turns an already decoded header and field table into lines of text, each returned without a line
// end. structure_listing calls the line functions in display order and adds the line ends. Nothing
// here reads the data file or keeps state between calls.
struct TypeLabel {
    char type;
    const char* label;
};

constexpr TypeLabel kTypeLabels[] = {
    {'C', "Character   "}, {'N', "Numeric     "}, {'L', "Logical     "},
    {'D', "Date        "}, {'M', "Memo        "},
};

}  // namespace

// Writers after 1999 store the years since 1900; a byte below 100 is shown as stored.
unsigned structure_shown_year(const DbfHeader& header) {
    // From 100 up the byte counts from 1900: 99 is shown as 99, 100 as 2000, 124 as 2024.
    constexpr unsigned kFirstCenturyYear = 100;
    unsigned char year_byte = header.update_year;
    return year_byte < kFirstCenturyYear ? year_byte : 1900u + year_byte;
}

const char* structure_type_label(char type) {
    for (const TypeLabel& entry : kTypeLabels)
        if (entry.type == type) return entry.label;
    return "";
}

std::string structure_name_line(std::string_view data_file_name) {
    return "Structure for database: " + std::string(data_file_name);
}

std::string structure_count_line(std::uint32_t record_count) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%lu", static_cast<unsigned long>(record_count));
    return std::string("Number of data records: ") + digits;
}

std::string structure_date_line(const DbfHeader& header) {
    // The longest case fits: 24 characters of label and then 255/255/2155 make 36, plus the NUL.
    char line[48];
    std::snprintf(line, sizeof line, "Date of last update   : %2u/%u/%u",
                  static_cast<unsigned>(header.update_month),
                  static_cast<unsigned>(header.update_day), structure_shown_year(header));
    return line;
}

// Name and Type start at offsets 7 and 19 because structure_field_row puts a 7-character number
// cell and a 12-character name before the type.
std::string structure_heading_line() { return "Field  Field Name  Type       Width    Dec"; }

std::string structure_field_row(int number, const FieldDescriptor& field) {
    char cell[16];
    std::snprintf(cell, sizeof cell, "%3d    ", number);
    std::string row = cell;
    std::string name(field_name(field));
    // field_name gives at most 11 bytes, so padding to 12 cuts nothing and leaves a blank before
    // the type.
    name.resize(name.size() < 12 ? 12 : name.size(), ' ');
    row += name;
    row += structure_type_label(field.type);
    std::snprintf(cell, sizeof cell, "%3u        ", static_cast<unsigned>(field.length));
    row += cell;
    // Rows of other types end in the blanks after the width, whatever their decimals byte holds.
    if (field.type == 'N') row += std::to_string(static_cast<unsigned>(field.decimals));
    return row;
}

std::string structure_listing(std::string_view data_file_name, const DbfHeader& header,
                              const FieldTable& table) {
    std::string listing = structure_name_line(data_file_name) + "\n";
    listing += structure_count_line(header.record_count) + "\n";
    listing += structure_date_line(header) + "\n";
    listing += structure_heading_line() + "\n";
    for (int i = 0; i < table.count; ++i)
        listing += structure_field_row(i + 1, table.fields[i]) + "\n";
    return listing;
}
