// The run's records: everything the run knows, filled at start-up by the driver.
#pragma once

#include <cstdio>

#include "dbf/dbf.h"

constexpr int kNameCapacity = 4096 + 4;  // any path the file system allows, plus ".DBF"
constexpr int kInteractiveNameMax = 63;  // as typed or given to the interactive program
constexpr int kPrefixMax = 4;
// A file name as the file system takes it: a path of 4095 bytes of UTF-8 and its NUL.
constexpr int kFileNameMaxBytes = 4095;
static_assert(kFileNameMaxBytes < kNameCapacity);
constexpr int kDefaultDateMax = 25;

struct Settings {
    char variable_prefix[kPrefixMax + 1] = "M";  // in front of each field name
    char procedure_prefix[kPrefixMax + 1] = "";  // in front of each procedure name
    char output_file_name[kNameCapacity] = "";   // derived at start-up
    char format_file_name[kNameCapacity] = "";   // derived at start-up
    // The two names as typed (derived from the data file name as typed, or given to
    // the batch program), which the lookup tries first while they still spell the
    // held names; an edited name is looked up as held.
    char output_file_typed[kNameCapacity] = "";
    char format_file_typed[kNameCapacity] = "";
    char default_date[kDefaultDateMax + 1] = "DATE()";  // stored in date variables
    // --no-format: no format file on purpose; the four procedures made from it stay
    // empty, nothing looks for the file, and its name goes unused.
    bool no_format_file = false;
    char numeric_default[26] = "0";
    char logical_default[8] = ".T.";
    int max_line_length = 80;  // packing limit of PUBLIC and BUF2REC lines
    bool mend = false;  // the format file read as dBase reads it (--mend)
};

struct RunState {
    char data_file_name[kNameCapacity] = "";  // upper-cased, ".DBF" appended
    char data_file_typed[kNameCapacity] = ""; // as typed, its extension appended alike
    std::FILE* data_file = nullptr;           // open from start-up to the end
    char alias_prefix[kNameCapacity] = "";    // CUSTOMER-> for CUSTOMER.DBF
    DbfHeader header;
    FieldTable stored_table;  // every descriptor as the file holds it, as listed
    // The fields the procedures are made from (held_field_table): for a dBase III
    // table the stored ones.
    FieldTable field_table;
    Settings settings;
};

// The one run of this process.
RunState& run_state();
