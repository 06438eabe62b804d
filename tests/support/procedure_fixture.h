// Helpers for the procedure file's tests: a run over a small field table, the bytes a
// writer produces, and expected text written with plain line feeds.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbf_builder.h"
#include "generator/generator.h"
#include "procedure_text.h"

// The field table as the header reader makes it from a data file with these fields.
inline std::unique_ptr<RunState> run_with_fields(const std::vector<FieldLayout>& fields,
                                                 const char* variable_prefix = "M") {
    auto run = std::make_unique<RunState>();
    DbfLayout layout;
    layout.fields = fields;
    std::string bytes = dbf_bytes(layout);
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return run;
    EXPECT_EQ(read_dbf_header(file, run->header, run->field_table),
              static_cast<int>(fields.size()));
    std::fclose(file);
    std::snprintf(run->settings.variable_prefix, sizeof run->settings.variable_prefix, "%s",
                  variable_prefix);
    return run;
}

template <typename Write>
std::string written(Write write) {
    StringSink sink;
    auto out = std::make_unique<ProcedureWriter>(sink);
    write(*out);
    EXPECT_TRUE(out->flush());
    return sink.bytes;
}

inline const std::string kSeparatorLine(48, '*');

// The fields of the field-list worked example, in its order.
inline std::vector<FieldLayout> worked_example_fields() {
    return {{"NAME", 'C', 20}, {"NOTES", 'M', 10}, {"CITY", 'C', 15},
            {"BALANCE", 'N', 10}, {"JOINED", 'D', 8}, {"ACTIVE", 'L', 1}};
}

// The format-file worked example: CUSTOMER.DBF's fields and its format file, whose
// procedures are golden (prg/format_example.prg).
inline std::vector<FieldLayout> format_example_fields() {
    return {{"NAME", 'C', 20}, {"BALANCE", 'N', 10}, {"JOINED", 'D', 8}, {"ACTIVE", 'L', 1},
            {"NOTES", 'M', 10}};
}
inline const std::string kFormatExampleText =
    "@ 2,1 TO 10,60 DOUBLE\r\n"
    "@ 3,5 SAY 'Name'\r\n"
    "@ 3,20 GET CUSTOMER->NAME PICTURE '@!'\r\n"
    "@ 4,20 GET CUSTOMER->BALANCE\r\n"
    "@ 5,20 GET customer->JOINED\r\n"
    "@ 6,20 GET CUSTOMER->ACTIVE\r\n"
    "@ 7,20 GET CUSTOMER->NOTES\r\n"
    "@ 8,5 SAY CUSTOMER->NAME\r\n"
    "@ 3,20 get CUSTOMER->NAME\r\n";
