// The structure display: the data file's name, record count, date and fields, in the
// structure window a page of thirteen fields at a time; and its lines, which the
// batch program prints as one listing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dbf/dbf.h"
#include "run_state.h"

constexpr int kStructurePageRows = 13;
constexpr int kStructureNameShown = 20;  // the window shows this many of a longer name

// The lines as shown, without line ends. The name line holds the name as given; the
// window cuts it to its last kStructureNameShown characters first.
std::string structure_name_line(std::string_view data_file_name);
std::string structure_count_line(std::uint32_t record_count);
std::string structure_date_line(const DbfHeader& header);
std::string structure_heading_line();
std::string structure_field_row(int number, const FieldDescriptor& field);
// The 12-character label of a type letter, or "" for a letter outside the table.
const char* structure_type_label(char type);

// The whole name, the header lines and every field, each line ended by "\n".
std::string structure_listing(std::string_view data_file_name, const DbfHeader& header,
                              const FieldTable& table);

// Shows the structure inside the open structure window, waiting for a key after each
// full page and once at the end.
void display_structure(const RunState& run);
