// The --json objects: the structure listing's figures and the --check warnings as
// values, so that a script reads them without parsing text.
#include "command_line/json_report.h"

#include <cstdio>
#include <string_view>

#include "dbf/structure.h"
#include "files/files.h"

namespace {

constexpr unsigned kYearBase = 1900;  // the year byte counts the years since 1900

bool is_leap_year(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Whether the three bytes make a date of the calendar: a month 1 to 12 and a day that
// month has in that year.
bool is_calendar_date(const DbfHeader& header) {
    constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    unsigned year = kYearBase + header.update_year;
    unsigned month = header.update_month;
    unsigned day = header.update_day;
    if (month < 1 || month > 12 || day < 1) return false;
    unsigned days = kDays[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
    return day <= days;
}

// YYYY-MM-DD: the listing's 7/3/91 is 1991-07-03 and its 6/30/2021 is 2021-06-30.
std::string last_update(const DbfHeader& header) {
    char date[32];
    std::snprintf(date, sizeof date, "%04u-%02u-%02u", kYearBase + header.update_year,
                  static_cast<unsigned>(header.update_month),
                  static_cast<unsigned>(header.update_day));
    return date;
}

// The date when the bytes make one; else null, and the bytes as stored, so that a
// script's date parser is never handed a date that is none.
void write_last_update(JsonWriter& json, const DbfHeader& header) {
    json.key("last_update");
    if (is_calendar_date(header)) {
        json.string(last_update(header));
        return;
    }
    json.null();
    json.key("last_update_bytes");
    json.begin_array(JsonWriter::Layout::kOneLine);
    for (unsigned char byte : {header.update_year, header.update_month, header.update_day})
        json.number(byte);
    json.end_array();
}

void write_fields(JsonWriter& json, const DbfHeader& header, const FieldTable& table) {
    json.begin_array();
    for (int i = 0; i < table.count; ++i) {
        const FieldDescriptor& field = table.fields[i];
        json.begin_object(JsonWriter::Layout::kOneLine);
        json.key("name");
        json.cp437_string(field_name(field));
        json.key("type");
        json.cp437_string(std::string_view(&field.type, 1));
        json.key("width");
        json.number(field.length);
        json.key("decimals");
        json.number(field.decimals);
        if (is_system_field(header, field)) {
            json.key("system");
            json.boolean(true);
        }
        json.end_object();
    }
    json.end_array();
}

void write_warnings(JsonWriter& json, const std::vector<CheckWarning>& warnings) {
    json.begin_array();
    for (const CheckWarning& found : warnings) {
        json.begin_object(JsonWriter::Layout::kOneLine);
        json.key("file");
        json.string(found.file);
        json.key("line");
        if (found.line > 0) json.number(static_cast<unsigned long>(found.line));
        else json.null();
        json.key("rule");
        if (found.rule != kNoRule) json.number(static_cast<unsigned long>(found.rule));
        else json.null();
        json.key("text");
        json.string(found.text);
        json.end_object();
    }
    json.end_array();
}

}  // namespace

void write_table_object(JsonWriter& json, const RunState& run,
                        const std::vector<CheckWarning>* warnings) {
    json.begin_object();
    json.key("file");
    json.string(resolve_name(run.data_file_name));
    json.key("kind");
    json.string(table_kind(run.header.version).name);
    json.key("records");
    json.number(run.header.record_count);
    write_last_update(json, run.header);
    json.key("header_length");
    json.number(run.header.header_length);
    json.key("record_length");
    json.number(run.header.record_length);
    json.key("fields");
    write_fields(json, run.header, run.stored_table);
    if (warnings != nullptr) {
        json.key("warnings");
        write_warnings(json, *warnings);
    }
    json.end_object();
}

void write_error_object(JsonWriter& json, const std::string& file, const std::string& error) {
    json.begin_object();
    json.key("file");
    json.string(file);
    json.key("error");
    json.string(error);
    json.end_object();
}
