// The structure listing: the data file's name, record count, date and fields, as
// lines of text. The structure window shows them a page at a time; scriblet-gen
// prints them as one listing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dbf/dbf.h"

// The lines as shown, without line ends. The name line holds the name as given; the
// structure window cuts a long one first.
std::string structure_name_line(std::string_view data_file_name);
std::string structure_count_line(std::uint32_t record_count);
std::string structure_date_line(const DbfHeader& header);
// The year of the last update as the date line shows it.
unsigned structure_shown_year(const DbfHeader& header);
std::string structure_heading_line();
std::string structure_field_row(int number, const FieldDescriptor& field);
// The 12-character label of a type letter, or "" for a letter outside the table.
const char* structure_type_label(char type);

// The whole name, the header lines and every field, each line ended by "\n".
std::string structure_listing(std::string_view data_file_name, const DbfHeader& header,
                              const FieldTable& table);
