// A customer table held as the header reader leaves it: fields, record count, date.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "settings/run_state.h"

// Builds in memory a RunState that holds the leading fields of one fixed customer table, so a test
// needs no data file. customer_run copies descriptors out of a shared const list, made through
// descriptor on first use, into a new RunState that the caller owns.
inline FieldDescriptor descriptor(const std::string& name, char type, unsigned length,
                           unsigned decimals = 0) {
    FieldDescriptor field;
    // Copies at most 11 bytes and adds no NUL: ZIP copies 3, and an 11-letter name would fill all
    // 11.
    std::memcpy(field.name, name.data(), name.size() < 11 ? name.size() : 11);
    field.type = type;
    field.length = static_cast<unsigned char>(length);
    field.decimals = static_cast<unsigned char>(decimals);
    return field;
}

// Twenty-six fields of a customer table, every type among them.
inline const std::vector<FieldDescriptor>& customer_fields() {
    // Order matters, since customer_run takes a prefix: 13 fields, up to NOTES, is the shortest
    // run with N, C, D, L and M in it.
    static const std::vector<FieldDescriptor> fields = {
        descriptor("CUSTNO", 'N', 6), descriptor("NAME", 'C', 20),
        descriptor("CONTACT", 'C', 25), descriptor("STREET", 'C', 30),
        descriptor("CITY", 'C', 15), descriptor("STATE", 'C', 2),
        descriptor("ZIP", 'C', 10), descriptor("PHONE", 'C', 14),
        descriptor("BALANCE", 'N', 10, 2), descriptor("CREDIT", 'N', 8),
        descriptor("JOINED", 'D', 8), descriptor("ACTIVE", 'L', 1),
        descriptor("NOTES", 'M', 10), descriptor("REGION", 'C', 4),
        descriptor("REP", 'C', 3), descriptor("DISCOUNT", 'N', 5, 1),
        descriptor("LASTORDER", 'D', 8), descriptor("TAXFREE", 'L', 1),
        descriptor("COMMENTS", 'C', 254), descriptor("TERMS", 'N', 3),
        descriptor("FAX", 'C', 14), descriptor("EMAIL", 'C', 40),
        descriptor("RATING", 'c', 1), descriptor("SINCE", 'N', 4),
        descriptor("HISTORY", 'M', 10), descriptor("FLAGS", 'B', 10),
    };
    return fields;
}

// The run with the first field_count of those fields.
inline std::unique_ptr<RunState> customer_run(int field_count) {
    auto run = std::make_unique<RunState>();
    std::strcpy(run->data_file_name, "CUSTOMER.DBF");
    run->header.version = 0x03;
    run->header.update_year = 91;
    run->header.update_month = 7;
    run->header.update_day = 3;
    run->header.record_count = 123456;
    run->field_table.count = field_count;
    // The index is used unchecked, so field_count must lie between 0 and 26.
    for (int i = 0; i < field_count; ++i) run->field_table.fields[i] = customer_fields()[i];
    // Copied only after the loop, so that both tables start out equal.
    run->stored_table = run->field_table;
    return run;
}
