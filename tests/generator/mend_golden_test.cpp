// Mended procedure files: a golden file for each kind of format file the mend reads,
// and each one compiled and run by the xBase check where Harbour is present.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "dbf_builder.h"
#include "golden.h"
#include "procedure_fixture.h"
#include "xbase_check.h"

namespace {

// How far the xBase check can judge a case.
enum class Checked {
    kFully,        // every scenario
    kCompileOnly,  // compiled and linked; the scenarios need what the check cannot read
                   // or a table that is not there
    kNot,          // a table that Harbour cannot make
};

struct MendCase {
    const char* name;   // tests/golden/prg/mend/<name>.prg
    const char* table;  // the data file's name without .DBF: its alias
    std::vector<FieldLayout> fields;
    std::vector<const char*> format;  // its lines, written with CR LF
    Checked checked = Checked::kFully;
    const char* expect_fail = "";  // a check of the next step's, or ""
    const char* variable_prefix = "M";
    const char* procedure_prefix = "";
    // The memory variables the calling program creates: NAME or NAME=value.
    std::vector<const char*> caller_variables = {};
};

const std::vector<FieldLayout> kCustomer = {
    {"NAME", 'C', 20}, {"BALANCE", 'N', 10}, {"JOINED", 'D', 8}, {"ACTIVE", 'L', 1}, {"NOTES", 'M', 10}};
const std::vector<FieldLayout> kNames = {{"FIRST_NAME", 'C', 10}, {"LAST_NAME", 'C', 10},
                                         {"ADDRESS", 'C', 20},    {"CITY", 'C', 14},
                                         {"STATE", 'C', 2},       {"ZIP", 'C', 5}};
const std::vector<FieldLayout> kSmall = {{"NAME", 'C', 20}, {"CITY", 'C', 15}, {"AMOUNT", 'N', 6}};

const std::vector<MendCase> kCases = {
    {"worked_example", "CUSTOMER", kCustomer,
     {"@ 2,1 TO 10,60 DOUBLE", "@ 3,5 SAY 'Name'", "@ 3,20 GET CUSTOMER->NAME PICTURE '@!'",
      "@ 4,20 GET CUSTOMER->BALANCE", "@ 5,20 GET customer->JOINED", "@ 6,20 GET CUSTOMER->ACTIVE",
      "@ 7,20 GET CUSTOMER->NOTES", "@ 8,5 SAY CUSTOMER->NAME", "@ 3,20 get CUSTOMER->NAME"}},
    {"lower_case", "CUSTOMER", kCustomer,
     {"@ 2,1 to 10,60 double", "@ 3,5 say 'Name' get customer->name picture '@!'",
      "@ 4,5 say 'Balance' get balance", "@ 5,5 say 'Joined' get customer->joined",
      "@ 6,20 get active"}},
    {"say_get_quoted", "NAMES", kNames,
     {"@ 5,10 SAY 'This is a custom entry screen for the NAMES file.'",
      "@ 7,5 SAY 'The first name is ' GET First_Name", "@ 7,45 SAY \"The last name is \" GET Last_Name",
      "@ 9,8 SAY [The address is] GET NAMES->Address PICTURE '@!'", "@ 11,5 SAY 'City' GET City",
      "@ 11,45 SAY 'State ' GET State PICTURE '!!'", "@ 11,60 SAY 'ZIP code ' GET ZIP PICTURE '99999'"}},
    // The check reads a GET after a SAY only when the SAY is a quoted text alone.
    {"say_get_expression", "CUSTOMER", kSmall,
     {"@ 3,5 SAY 'Name' PICTURE '@!' GET CUSTOMER->NAME", "@ 4,5 SAY TRIM(CUSTOMER->NAME) + ':' GET CITY",
      "@ 5,5 SAY 'Amount' + SPACE(2) GET AMOUNT PICTURE '@Z 999999'"},
     Checked::kCompileOnly},
    // ADDREC shows the screen before BLANK, EDIT before REC2BUF: a field in a SAY
    // expression must be the record's there, never its memory variable.
    {"say_field", "CUSTOMER", {{"NAME", 'C', 10}, {"CITY", 'C', 10}},
     {"@ 2,5 SAY \"Name: \" + NAME", "@ 4,5 SAY \"City\" GET CITY"}},
    {"memo_get", "CUSTOMER", kCustomer,
     {"@ 3,5 SAY 'Name' GET CUSTOMER->NAME", "@ 4,5 SAY 'Notes' GET NOTES", "@ 5,5 GET CUSTOMER->notes",
      "@ 6,5 SAY 'Balance' GET BALANCE"}},
    {"abbreviated", "CUSTOMER", kSmall,
     {"@ 1,0 CLEA", "@ 2,1 CLEA TO 10,60", "@ 2,1 TO 10,60 DOUB", "@ 3,5 SAY 'Name' GET NAME PICT '@!'",
      "@ 4,5 SAY 'City' GET CITY VALI .T.", "@ 5,5 SAY 'Amount' GET AMOUNT PICT '999999' RANG 0,500000",
      "@ 11,0"}},
    {"continued", "CUSTOMER", kSmall,
     {"@ 3,5 SAY 'Name' ;", "   GET CUSTOMER->NAME ;  && the name", "   PICTURE '@!'",
      "@ 4,5 SAY 'City' GET CITY"}},
    {"comments", "CUSTOMER", kSmall,
     {"* The customer screen ;", "NOTE  written by hand", "&& a comment of its own",
      "@ 3,5 SAY 'Name' GET CUSTOMER->NAME  && the customer's name", "", "@ 4,5 SAY 'R&D && more' GET CITY",
      "*@ 5,5 SAY 'Amount' GET AMOUNT"}},
    {"not_understood", "CUSTOMER", kSmall,
     {"@ 3,5 SAY 'Name' GET CUSTOMER->NAME", "@ 4,5 SAY 'City' VALID .T.", "@ 5,5 SAY &label",
      "@ 6,5 BOX 'abc'", "@ 7,5 SAY 'x' GET", "@ 8,5 SAY 'Amount' GET AMOUNT"}},
    // Names of dBase II's, with a colon: dBase III reads none of these lines.
    {"dbase2_names", "CUSTOMER", kSmall,
     {"@ 3,5 SAY STR(Macct:Num,4)", "@ 4,26 SAY emp:nmbr", "@ 5,5 SAY 'Total: ' + acct:num GET AMOUNT",
      "@ 6,5 SAY 'Name' GET NAME", "@ 7,5 SAY 'Date' GET e:date PICT '99/99/99'", "@ 8,5 SAY 'City' GET CITY"}},
    // Written for one program's screens: the caller creates these variables.
    {"caller_variables", "CUSTOMER", kSmall,
     {"@ 1,27 SAY mode", "@ 3,5 SAY 'Name' GET NAME", "@ 4,5 SAY 'City' GET CITY",
      "@ 20,17 GET choice PICTURE '!'", "@ 22,33 SAY command + M->mode"},
     Checked::kFully, "", "M", "", {"MODE", "CHOICE=' '", "COMMAND"}},
    {"memory_variable", "CUSTOMER", kSmall,
     {"@ 3,5 SAY 'Name' GET CUSTOMER->NAME", "@ 4,5 SAY 'City' GET M->MCITY", "@ 5,5 SAY 'Amount' GET m->mamount"}},
    // The other table is not open in the check's run.
    {"other_alias", "CUSTOMER", kSmall,
     {"@ 3,5 SAY 'Name' GET CUSTOMER->NAME", "@ 4,5 SAY 'Rate' GET RATES->RATE PICTURE '99.9'",
      "@ 5,5 SAY 'Total' GET TOTAL", "@ 6,5 SAY 'Date' GET e:date", "@ 7,5 GET CUST->CITY"},
     Checked::kCompileOnly},
    // No alias can name this table.
    {"no_dbase_file_name", "my-data", kSmall,
     {"@ 3,5 SAY 'Name' GET my-data->NAME", "@ 4,5 SAY CITY GET MY-DATA->CITY", "@ 5,5 SAY 'Amount' GET amount"},
     Checked::kCompileOnly},
    // Numbers keep their decimals: the field's template where the GET has none.
    {"decimals", "ACCOUNT",
     {{"NAME", 'C', 20}, {"BALANCE", 'N', 10, 2}, {"RATE", 'N', 6, 3}, {"COUNT", 'N', 5}, {"SHARE", 'F', 8, 4}},
     {"@ 3,5 SAY 'Name' GET NAME", "@ 4,5 SAY 'Balance' GET BALANCE", "@ 5,5 SAY 'Rate' GET RATE PICTURE '@Z'",
      "@ 6,5 SAY 'Count' GET COUNT", "@ 7,5 SAY 'Share' GET SHARE PICTURE '999.9999'"}},
    {"option_and_correct", "CUSTOMER", {{"NAME", 'C', 20}, {"OPTION", 'C', 1}, {"CORRECT", 'C', 1}},
     {"@ 3,5 SAY 'Name' GET NAME", "@ 4,5 SAY 'Option' GET OPTION", "@ 5,5 SAY 'Correct' GET CORRECT"}},
    {"empty_prefix", "CUSTOMER",
     {{"NAME", 'C', 20}, {"CITY", 'C', 15}, {"AMOUNT", 'N', 8, 2}, {"OPTION", 'C', 1}, {"RECN", 'N', 6}},
     {"@ 3,5 SAY 'Name' GET NAME", "@ 4,5 SAY 'City' GET CITY", "@ 5,5 SAY 'Amount' GET AMOUNT",
      "@ 6,5 SAY 'Option' GET OPTION", "@ 7,5 SAY 'Number' GET RECN"},
     Checked::kFully, "", ""},
    {"names_collide", "CUSTOMER",
     {{"CUSTNAME01", 'C', 10}, {"CUSTNAME02", 'C', 10}, {"CUSTNAME03", 'C', 10}},
     {"@ 3,5 SAY 'First' GET CUSTNAME01", "@ 4,5 SAY 'Second' GET CUSTNAME02", "@ 5,5 SAY 'Third' GET CUSTNAME03"}},
    // Every kind of quoted picture on each kind of field: an empty or blank template is
    // none, so a number's GET gets its field's, and keeps the picture's functions.
    {"pictures", "T", {{"NAME", 'C', 10}, {"AMOUNT", 'N', 8, 2}, {"JOINED", 'D', 8}},
     {
      "@ 1,1 GET NAME PICTURE \"\"", "@ 1,25 GET T->AMOUNT PICTURE \"\"", "@ 1,50 GET JOINED PICTURE \"\"",
      "@ 2,1 GET NAME PICTURE ''", "@ 2,25 GET T->AMOUNT PICTURE ''", "@ 2,50 GET JOINED PICTURE ''",
      "@ 3,1 GET NAME PICTURE []", "@ 3,25 GET T->AMOUNT PICTURE []", "@ 3,50 GET JOINED PICTURE []",
      "@ 4,1 GET NAME PICTURE \" \"", "@ 4,25 GET T->AMOUNT PICTURE \" \"", "@ 4,50 GET JOINED PICTURE \" \"",
      "@ 5,1 GET NAME PICTURE \"@\"", "@ 5,25 GET T->AMOUNT PICTURE \"@\"", "@ 5,50 GET JOINED PICTURE \"@\"",
      "@ 6,1 GET NAME PICTURE \"@!\"", "@ 6,25 GET T->AMOUNT PICTURE \"@!\"", "@ 6,50 GET JOINED PICTURE \"@!\"",
      "@ 7,1 GET NAME PICTURE \"@Z\"", "@ 7,25 GET T->AMOUNT PICTURE \"@Z\"", "@ 7,50 GET JOINED PICTURE \"@Z\"",
      "@ 8,1 GET NAME PICTURE \"@Z \"", "@ 8,25 GET T->AMOUNT PICTURE \"@Z \"", "@ 8,50 GET JOINED PICTURE \"@Z \"",
      "@ 9,1 GET NAME PICTURE \"99.99\"", "@ 9,25 GET T->AMOUNT PICTURE \"99.99\"", "@ 9,50 GET JOINED PICTURE \"99.99\"",
      "@ 10,1 GET NAME PICTURE \"@Z 99.99\"", "@ 10,25 GET T->AMOUNT PICTURE \"@Z 99.99\"", "@ 10,50 GET JOINED PICTURE \"@Z 99.99\"",
      "@ 11,1 SAY NAME PICTURE \"\"", "@ 12,1 SAY 'Amount' PICTURE []"},
     // Compiled only: the scenarios take a blank picture for none, where Harbour's SAY
     // shows the blank, and a date as wide as its template, where Harbour shows it whole.
     Checked::kCompileOnly},
    // A number of no digits is blanked as it is without the mend.
    {"width_zero", "T", {{"NAME", 'C', 10}, {"COUNT", 'N', 0}, {"SHARE", 'F', 0}},
     {"@ 3,5 SAY 'Name' GET NAME", "@ 4,5 SAY 'Count' GET COUNT", "@ 5,5 SAY 'Share' GET T->SHARE PICTURE '@Z'"},
     Checked::kCompileOnly},
    // Harbour makes no table with such field names: golden only.
    {"no_dbase_field_name", "CUSTOMER", {{"NAME", 'C', 20}, {"marker-col", 'C', 10}, {"2ND", 'N', 4}},
     {"@ 3,5 SAY 'Name' GET NAME", "@ 4,5 SAY 'Marker' GET marker-col", "@ 5,5 SAY '2nd' GET 2ND"},
     Checked::kNot},
};

void PrintTo(const MendCase& c, std::ostream* out) { *out << c.name; }

std::string format_text(const std::vector<const char*>& lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

bool has_memo(const std::vector<FieldLayout>& fields) {
    for (const FieldLayout& field : fields)
        if (field.type == 'M') return true;
    return false;
}

struct RecordingReport final : GenerationReport {
    void format_file_missing(const char* message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// The case's data file (with an empty memo file where it has memo fields), format file
// and mended procedure file, side by side in a folder of their own.
struct WrittenCase {
    std::string dbf;
    std::string fmt;
    std::string prg;
    std::string procedure_file;
};

WrittenCase write_case(const MendCase& c) {
    WrittenCase written_case;
    std::string dir = temp_dir();
    std::string table = c.table;
    DbfLayout layout;
    layout.version = has_memo(c.fields) ? 0x83 : 0x03;
    layout.fields = c.fields;
    layout.after_header = "\x1a";
    written_case.dbf = write_temp_file(dir, table + ".DBF", dbf_bytes(layout));
    if (has_memo(c.fields)) write_temp_file(dir, table + ".DBT", empty_memo_file());
    written_case.fmt = write_temp_file(dir, table + ".FMT", format_text(c.format));

    auto run = run_with_fields(c.fields, c.variable_prefix);
    std::snprintf(run->settings.procedure_prefix, sizeof run->settings.procedure_prefix, "%s",
                  c.procedure_prefix);
    std::snprintf(run->settings.format_file_name, sizeof run->settings.format_file_name, "%s",
                  written_case.fmt.c_str());
    std::snprintf(run->alias_prefix, sizeof run->alias_prefix, "%s->", c.table);
    run->settings.mend = true;
    RecordingReport report;
    written_case.procedure_file =
        written([&](ProcedureWriter& out) { write_procedure_file(*run, VariableNames(*run), out, report); });
    EXPECT_TRUE(report.messages.empty());
    written_case.prg = write_temp_file(dir, table + ".PRG", written_case.procedure_file);
    return written_case;
}

class MendGolden : public ::testing::TestWithParam<MendCase> {};

TEST_P(MendGolden, WritesTheGoldenFile) {
    const MendCase& c = GetParam();
    expect_golden(std::string("prg/mend/") + c.name + ".prg", write_case(c).procedure_file);
}

TEST_P(MendGolden, PassesTheXbaseCheck) {
    std::string why = xbase_check_unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    const MendCase& c = GetParam();
    if (c.checked == Checked::kNot) GTEST_SKIP() << "Harbour cannot take this table";
    WrittenCase written_case = write_case(c);
    XbaseCheckInput input;
    input.dbf = written_case.dbf;
    input.fmt = written_case.fmt;
    input.prg = written_case.prg;
    input.procedure_prefix = c.procedure_prefix;
    input.variable_prefix = c.variable_prefix;
    if (c.checked == Checked::kCompileOnly) input.extra = {"--only", "none"};
    if (*c.expect_fail != '\0') input.extra.insert(input.extra.end(), {"--expect-fail", c.expect_fail});
    for (const char* variable : c.caller_variables) input.extra.insert(input.extra.end(), {"--caller-var", variable});
    XbaseCheckResult result = run_xbase_check(input);
    std::cout << "xbase-check " << c.name << ": " << result.summary << "\n";
    EXPECT_EQ(result.status, 0) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, MendGolden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MendCase>& param) { return std::string(param.param.name); });

}  // namespace
