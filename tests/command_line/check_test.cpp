// scriblet-gen --check: each hazard of the generated procedures found on a small table
// and format file of its own, with its line, and gone once the input is mended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line_support.h"

namespace {

// Between them these fields give most rules something to act on: AMOUNT has 2 decimals for the
// PICTURE rule and NOTES is the memo field. The numbers are the length and, where given, the
// decimals. There are six fields, so a field that a case adds comes seventh, which is why the case
// with an empty name expects "field 7".
const std::vector<FieldLayout> kFields = {{"NAME", 'C', 20},     {"CITY", 'C', 15},
                                        {"AMOUNT", 'N', 8, 2}, {"JOINED", 'D', 8},
                                        {"ACTIVE", 'L', 1},    {"NOTES", 'M', 10}};

// A format file that the procedures take as meant: every GET in capitals, through the
// alias, numbers with decimals under a PICTURE, no GET of the memo field.
const std::vector<std::string> kCleanLines = {
    "@ 2,1 TO 8,60 DOUBLE",                       // 1
    "@ 3,5 SAY 'Name'",                           // 2
    "@ 3,20 GET CUST->NAME PICTURE '@!'",         // 3
    "@ 4,5 SAY 'City'",                           // 4
    "@ 4,20 GET CUST->CITY",                      // 5
    "@ 5,5 SAY 'Amount'",                         // 6
    "@ 5,20 GET CUST->AMOUNT PICTURE '99999.99'",  // 7
    "@ 6,5 SAY 'Joined'",                         // 8
    "@ 6,20 GET CUST->JOINED",                    // 9
    "@ 7,20 GET CUST->ACTIVE",                    // 10
};

// Every line, the last one included, gets a carriage return and a line feed, so a line's place in
// the vector, counted from 1, is the line number that the warnings give.
std::string format_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The clean lines with line `number` (from 1) replaced.
std::string replaced(int number, const std::string& line) {
    // Works on a copy, as kCleanLines is shared by all the cases and must stay clean.
    std::vector<std::string> lines = kCleanLines;
    // The number must lie between 1 and 10, the count of clean lines, because the index is not
    // checked. replaced(7, ...) swaps element 6, the GET of AMOUNT.
    lines[number - 1] = line;
    return format_text(lines);
}

// The clean lines with more lines after them.
std::string appended(const std::vector<std::string>& more) {
    // There are ten clean lines, so the first added line is number 11, the second 12 and so on.
    // The expected texts such as "cust.fmt:11" rest on this: a line added to or taken from
    // kCleanLines shifts them all.
    std::vector<std::string> lines = kCleanLines;
    lines.insert(lines.end(), more.begin(), more.end());
    return format_text(lines);
}

// Adds at the end and leaves the clean fields in their order. Names are not compared, so adding
// CITY again gives the table two fields of that name, which one of the cases wants.
std::vector<FieldLayout> fields_plus(const std::vector<FieldLayout>& more) {
    std::vector<FieldLayout> fields = kFields;
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// A label line of exactly `length` characters.
std::string label_of_length(std::size_t length) {
    // The start is 11 characters long, and the closing quote takes one more. For a length of 1022
    // that leaves 1022 - 11 - 1 = 1010 letters x. The length must be at least 12, as the
    // subtraction is unsigned and would wrap round below that. The carriage return and line feed
    // that format_text adds are not counted in it.
    std::string line = "@ 9,5 SAY '";
    line += std::string(length - line.size() - 1, 'x');
    return line + "'";
}

// What one run is given. The defaults are the clean table, no options and the clean format file,
// so a case sets just the part it is about and a warning can be put down to that part.
struct Input {
    std::vector<FieldLayout> fields = kFields;
    std::vector<std::string> args;
    std::string format = format_text(kCleanLines);
};

// Only the table changes here; the format file stays the clean one, so what is told comes from the
// fields.
Input in_table(const std::vector<FieldLayout>& fields) {
    Input input;
    input.fields = fields;
    return input;
}

// The options go in as separate arguments. An empty string among them is kept as an argument of
// its own, which is how {"-v", ""} asks for an empty prefix.
Input with_options(const std::vector<FieldLayout>& fields, const std::vector<std::string>& args) {
    Input input = in_table(fields);
    input.args = args;
    return input;
}

// The table is the clean one unless the case needs another, as when a mended case adds the field
// TOWN so that the GET which names it is right.
Input in_format(const std::string& format, const std::vector<FieldLayout>& fields = kFields) {
    Input input = in_table(fields);
    input.format = format;
    return input;
}

// One expected warning. The text is compared only as far as it is given here, so a case may stop
// once it has said enough to tell the warning apart. The rule number does not stand in the plain
// output and is compared in a second run with --json.
struct Warning {
    int rule;           // its number in the manual's CHECKS, as --json gives it
    std::string start;  // the start of its line
};

// A pair of inputs that should differ as little as possible: the hazard must give exactly these
// warnings, no more and no fewer, and the mended input none at all. The description also becomes
// part of the test's name, so no two cases may share one.
struct HazardCase {
    const char* what;
    Input hazard;
    std::vector<Warning> warnings;  // in order
    Input mended;
};

// GoogleTest finds this function by its parameter type and calls it to show a case in its
// messages. Without it a failure would print the bytes of the struct.
void PrintTo(const HazardCase& c, std::ostream* os) { *os << c.what; }

// Writes the table and the format file side by side as cust.dbf and cust.fmt and runs the
// generator there on "cust", which is why the expected texts begin with those names. A caller that
// passes a folder pointer gets the directory back to look into after the run; the others leave it
// null.
GenResult check(const Input& input, std::string* folder = nullptr,
                const std::vector<std::string>& more = {}) {
    std::string dir = temp_dir();
    // Only the fields are set; everything else in the layout keeps its default.
    DbfLayout layout;
    layout.fields = input.fields;
    write_temp_file(dir, "cust.dbf", dbf_bytes(layout));
    write_temp_file(dir, "cust.fmt", input.format);
    // The order is --check, the options of this one run, the options of the input, and the table's
    // name last. With {"--json"} as more and {"-v", ""} as the input's options the command is
    // --check --json -v "" cust, so each option stays next to its value.
    std::vector<std::string> args = {"--check"};
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), input.args.begin(), input.args.end());
    args.push_back("cust");
    if (folder != nullptr) *folder = dir;
    return run_gen(args, dir);
}

// The table of cases behind the Hazard tests. Warnings are listed in the order the generator
// prints them: those about the table come first, then those about the format file by line, and one
// line may give two, as the GET of ADDRESSCITY does with rules 22 and 7. Where a limit is tested,
// the hazard and its mended twin lie on either side of it: a label line of 1022 characters is told
// and one of 1021 is not.
const std::vector<HazardCase>& hazard_cases() {
    // The lengths in the cases are chosen with care. The alias CUST-> has 6 characters, and
    // BLNKDISP cuts that many: CITY leaves nothing, ADDRESSCITY leaves SCITY, which is no field,
    // and HOMES_CITY leaves CITY, which is one. With the prefix mm, CUSTNUMBER gives a variable
    // name of 2 + 10 = 12 characters, over the limit of 11, and with m it gives 11, which passes.
    // MCUSTNAME01 and MCUSTNAME02 both begin with MCUSTNAME0, their first 10 characters, and so
    // clash. Renaming a field or the alias here can move a case off its limit.
    static const std::vector<HazardCase> cases = {
        {"a field named OPTION",
         in_table(fields_plus({{"OPTION", 'C', 1}})),
         {{1, "cust.dbf: field OPTION: EDIT uses a memory variable OPTION, and dBase finds the "
              "field first, so EDIT edits the field and may never leave its loop"}},
         in_table(fields_plus({{"OPTN", 'C', 1}}))},
        {"a field named CORRECT",
         in_table(fields_plus({{"CORRECT", 'C', 1}})),
         {{1, "cust.dbf: field CORRECT: EDIT and ADDREC use a memory variable CORRECT"}},
         in_table(fields_plus({{"CORRECTED", 'C', 1}}))},
        {"a field named recn in lower case",
         in_table(fields_plus({{"recn", 'N', 8}})),
         {{1, "cust.dbf: field recn: EDIT uses a memory variable RECN"}},
         in_table(fields_plus({{"recno", 'N', 8}}))},
        {"an empty variable prefix",
         with_options(kFields, {"-v", ""}),
         {{2, "cust.dbf: the variable prefix is empty: the memory variables are the fields "
              "themselves, so BUF2REC copies every field onto itself and ADDREC changes the "
              "current record in place, even when the user answers A"}},
         with_options(kFields, {"-v", "m"})},
        {"a GET of the memo field",
         in_format(appended({"@ 8,20 GET CUST->NOTES"})),
         {{3, "cust.fmt:11: GET CUST->NOTES: NOTES is a memo field, and EDITDATA's GET names "
              "MNOTES, a memory variable that PUBLIC never creates, so the GET fails at run time"}},
         in_format(appended({"@ 8,5 SAY 'Notes'"}))},
        {"a numeric GET with decimals and no PICTURE",
         in_format(replaced(7, "@ 5,20 GET CUST->AMOUNT")),
         {{4, "cust.fmt:7: GET CUST->AMOUNT: AMOUNT is numeric with 2 decimals and the GET has no "
              "PICTURE; BLANK stores 0, so the GET offers no decimal places and typed decimals "
              "are lost"}},
         in_format(replaced(7, "@ 5,20 GET CUST->AMOUNT pict '99999.99'"))},
        {"a PICTURE inside a quoted text is no PICTURE",
         in_format(replaced(7, "@ 5,20 GET CUST->AMOUNT VALID CUST->AMOUNT<>'PICTURE'")),
         {{4, "cust.fmt:7: GET CUST->AMOUNT: AMOUNT is numeric with 2 decimals"}},
         in_format(replaced(7, "@ 5,20 GET CUST->AMOUNT PICTURE '9999.99' VALID CUST->AMOUNT>0"))},
        {"a lower-case get",
         in_format(replaced(3, "@ 3,20 get CUST->NAME PICTURE '@!'")),
         {{5, "cust.fmt:3: the keyword get is in lower case and no capital S or G comes before "
              "it: EDITDATA, BLNKDISP and DISPDAT do not take this GET, so CUST->NAME is never "
              "edited, blanked or shown (DISPSCRN still copies the line as a screen line)"}},
         in_format(replaced(3, "@ 3,20 Get CUST->NAME PICTURE '@!'"))},
        {"a capital G in a label before the keyword's own capital",
         in_format(replaced(4, "@ 4,5 say 'Gross amount'")),
         {{6, "cust.fmt:4: the capital G in the quoted text 'Gross amount' is taken for the GET "
              "keyword: BLNKDISP and DISPDAT write a statement that cannot compile"}},
         in_format(replaced(4, "@ 4,5 SAY 'Gross amount'"))},
        {"a capital S in a label ahead of a GET",
         in_format(replaced(5, "@ 4,5 say 'Sum' GET CUST->CITY")),
         {{6, "cust.fmt:5: the capital S in the quoted text 'Sum' is taken for the keyword: "
              "EDITDATA, BLNKDISP and DISPDAT do not take the GET that follows on the line, so "
              "CUST->CITY is never edited, blanked or shown"}},
         // Without a GET after it the S does no harm: DISPSCRN takes the line whole.
         in_format(replaced(4, "@ 4,5 say 'Sum'"))},
        {"a GET after a SAY on one line",
         in_format(replaced(5, "@ 4,5 SAY 'City' GET CUST->CITY")),
         {{12, "cust.fmt:5: the GET comes after the capital S of SAY on the same line: EDITDATA, "
              "BLNKDISP and DISPDAT take a line only when its first capital S or G is the GET's, "
              "so CUST->CITY is never edited, blanked or shown (put the GET on a line of its own)"}},
         in_format(replaced(5, "@ 4,20 GET CUST->CITY"))},
        // One warning, naming the token as written, whatever the cut leaves of it.
        {"a GET without the alias",
         in_format(replaced(5, "@ 4,20 GET CITY")),
         {{7, "cust.fmt:5: GET CITY does not begin with the alias CUST->: EDITDATA leaves the GET "
              "on the database field, and BLNKDISP cuts 6 characters from a token that does not "
              "carry them: nothing of CITY is left, so it blanks LEN(CITY)"}},
         // The alias in any case is the alias.
         in_format(replaced(5, "@ 4,20 GET cust->CITY"))},
        {"a GET without the alias longer than it",
         in_format(replaced(5, "@ 4,20 GET ADDRESSCITY")),
         {{22, "cust.fmt:5: GET ADDRESSCITY: ADDRESSCITY is a memory variable that neither the table nor the "
               "procedures create"},
          {7, "cust.fmt:5: GET ADDRESSCITY does not begin with the alias CUST->: EDITDATA leaves "
              "the GET on the database field, and BLNKDISP cuts 6 characters from a token that "
              "does not carry them: what is left of ADDRESSCITY, SCITY, is no field, so it blanks "
              "LEN(ADDRESSCITY)"}},
         in_format(replaced(5, "@ 4,20 GET CUST->CITY"))},
        {"a GET without the alias whose rest is a field",
         in_format(replaced(5, "@ 4,20 GET HOMES_CITY")),
         {{22, "cust.fmt:5: GET HOMES_CITY: HOMES_CITY is a memory variable"},
          {7, "cust.fmt:5: GET HOMES_CITY does not begin with the alias CUST->: EDITDATA leaves "
              "the GET on the database field, and BLNKDISP cuts 6 characters from a token that "
              "does not carry them: what is left of HOMES_CITY, CITY, is taken for the field CITY"}},
         in_format(replaced(5, "@ 4,20 GET CUST->CITY"))},
        {"a field name in another case",
         in_format(replaced(5, "@ 4,20 GET CUST->City")),
         {{8, "cust.fmt:5: GET CUST->City: City is no field of the table (the name must match a "
              "field exactly, case included; the field is CITY): BLNKDISP falls back to "
              "LEN(CUST->City) and the procedures may name a field that does not exist"}},
         in_format(replaced(5, "@ 4,20 GET CUST->CITY"))},
        {"a field that is not in the table",
         in_format(replaced(5, "@ 4,20 GET CUST->TOWN")),
         {{8, "cust.fmt:5: GET CUST->TOWN: TOWN is no field of the table (the name must match a "
              "field exactly, case included): BLNKDISP"}},
         in_format(replaced(5, "@ 4,20 GET CUST->TOWN"), fields_plus({{"TOWN", 'C', 15}}))},
        {"a line one character too long for a read, counted as one line",
         in_format(appended({label_of_length(1022), "@ 9,20 GET CUST->AMOUNT"})),
         {{9, "cust.fmt:11: the line is longer than one read (1022 characters with its line "
              "feed), so the procedures handle it as several lines"},
          {4, "cust.fmt:12: GET CUST->AMOUNT: AMOUNT is numeric"}},
         in_format(appended({label_of_length(1021)}))},
        {"a variable name too long",
         with_options(fields_plus({{"CUSTNUMBER", 'C', 6}}), {"-v", "mm"}),
         {{10, "cust.dbf: field CUSTNUMBER: the variable name MMCUSTNUMBER is longer than 11 "
              "characters (the procedure file lists it as an error)"}},
         with_options(fields_plus({{"CUSTNUMBER", 'C', 6}}), {"-v", "m"})},
        {"a memo field's name too long too",
         in_table(fields_plus({{"REMARKSTEXT", 'M', 10}})),
         {{10, "cust.dbf: field REMARKSTEXT: the variable name MREMARKSTEXT is longer than 11"}},
         in_table(fields_plus({{"REMARKS", 'M', 10}}))},
        {"two variables alike in their first 10 characters",
         in_table(fields_plus({{"CUSTNAME01", 'C', 10}, {"CUSTNAME02", 'C', 10}})),
         {{11, "cust.dbf: fields CUSTNAME01 and CUSTNAME02: the memory variables MCUSTNAME01 and "
              "MCUSTNAME02 are the same in their first 10 characters, and dBase III keeps only "
              "10, so they are one variable there"}},
         // A memo field has no variable to clash with.
         in_table(fields_plus({{"CUSTNAME01", 'C', 10}, {"CUSTNAME02", 'M', 10}}))},
        // Field names that dBase cannot take; small letters are letters.
        {"a field name holding a minus",
         in_table(fields_plus({{"marker-col", 'C', 5}})),
         {{13, "cust.dbf: field marker-col: the name holds \"-\", and a dBase name only letters, "
              "digits and underscores: dBase reads Mmarker-col in PUBLIC Mmarker-col as a "
              "subtraction, and the other statements that name the field likewise"}},
         in_table(fields_plus({{"marker_col", 'C', 5}}))},
        {"a field name holding another sign",
         in_table(fields_plus({{"A.B", 'C', 5}})),
         {{13, "cust.dbf: field A.B: the name holds \".\", and a dBase name only letters, digits "
              "and underscores: PUBLIC MA.B and the other statements that name the field cannot "
              "compile"}},
         in_table(fields_plus({{"A_B", 'C', 5}}))},
        {"an empty field name",
         in_table(fields_plus({{"", 'C', 3}})),
         {{13, "cust.dbf: field 7: the name is empty, so the statements that name the field name "
              "no field, and its memory variable is the prefix alone: PUBLIC M"}},
         in_table(fields_plus({{"E", 'C', 3}}))},
        {"a field name holding a carriage return",
         in_table(fields_plus({{"A\rB", 'C', 2}})),
         {{13, "cust.dbf: field A\\x0DB: the name holds the control code \\x0D, which goes into the "
              "procedure file as it stands and breaks every line that names the field, PUBLIC "
              "MA\\x0DB the first"}},
         in_table(fields_plus({{"AB", 'C', 2}}))},
        {"a field name holding Ctrl-Z",
         in_table(fields_plus({{"C\x1A" "D", 'N', 2}})),
         {{13, "cust.dbf: field C\\x1AD: the name holds the control code \\x1A"}},
         in_table(fields_plus({{"CD", 'N', 2}}))},
        {"a field name of 11 characters",
         in_table(fields_plus({{"ABCDEFGHIJK", 'C', 1}})),
         {{10, "cust.dbf: field ABCDEFGHIJK: the variable name MABCDEFGHIJK is longer than 11"},
          {13, "cust.dbf: field ABCDEFGHIJK: the name has 11 characters, and dBase keeps 10 of a "
              "name: STORE ABCDEFGHIJK TO MABCDEFGHIJK and the other statements that name the "
              "field name ABCDEFGHIJ instead"}},
         in_table(fields_plus({{"ABCDEFGHIJ", 'C', 1}}))},
        {"a field name that begins with a digit",
         in_table(fields_plus({{"1ST", 'C', 1}})),
         {{13, "cust.dbf: field 1ST: a dBase name begins with a letter, and this one with \"1\": "
              "STORE 1ST TO M1ST and the other statements that name the field cannot compile"}},
         in_table(fields_plus({{"FIRST1", 'C', 1}}))},
        {"a field name with a letter outside a to z",
         in_table(fields_plus({{"CAF\x82", 'C', 1}})),
         {{13, "cust.dbf: field CAF\xC3\xA9: the name holds \"\xC3\xA9\""}},
         in_table(fields_plus({{"CAFE", 'C', 1}}))},
        {"two fields of one name",
         in_table(fields_plus({{"CITY", 'C', 10}})),
         {{11, "cust.dbf: fields CITY and CITY: the memory variables MCITY and MCITY are the same"}},
         in_table(fields_plus({{"TOWN", 'C', 10}}))},
        // dBase joins a line ending in ; with the next; the procedures take each alone.
        {"a statement continued with ;",
         in_format(appended({"@ 8,5 SAY 'Name ';", "  GET CUST->NAME"})),
         {{19, "cust.fmt:11: the line ends in ;, so dBase reads the next line as the rest of its statement, "
               "but the procedures take each line alone: DISPSCRN keeps this line with its ;, which takes "
               "in the line that follows it there, and a line that goes on with the statement is written "
               "without its start wherever a procedure takes it, and cannot compile; use --mend, which joins "
               "the statement"}},
         // A ; inside a quoted text continues nothing.
         in_format(appended({"@ 8,5 SAY 'Name;'", "@ 8,20 GET CUST->NAME"}))},
        {"a GET continued with ; over three lines, told once",
         in_format(replaced(5, "@ 4,20 GET CUST->CITY ;"), kFields),
         {{19, "cust.fmt:5: the line ends in ;, so dBase reads the next line as the rest of its statement, "
               "but the procedures take each line alone: EDITDATA and DISPDAT keep this line with its ;"}},
         in_format(replaced(5, "@ 4,20 GET CUST->CITY"))},
        {"a say in lower case with no capital S, T or G",
         in_format(replaced(4, "@ 4,5 say 'City'")),
         {{20, "cust.fmt:4: the line has no capital S, T or G, so no procedure takes it: DISPSCRN never "
               "shows what its say writes, though dBase does (write the keyword in capitals)"}},
         in_format(replaced(4, "@ 4,5 Say 'City'"))},
        {"a box in lower case",
         in_format(replaced(1, "@ 2,1 to 8,60 double")),
         {{20, "cust.fmt:1: the line has no capital S, T or G, so no procedure takes it: DISPSCRN never "
               "draws its box (to), though dBase does"}},
         in_format(replaced(1, "@ 2,1 TO 8,60 double"))},
        // One warning for the line, the GET's.
        {"a say and a get in lower case",
         in_format(appended({"@ 8,5 say 'city' get cust->city"})),
         {{5, "cust.fmt:11: the keyword get is in lower case and no capital S or G comes before it: "
              "EDITDATA, BLNKDISP and DISPDAT do not take this GET, so cust->city is never edited, blanked "
              "or shown, and with no capital S or T DISPSCRN does not take the line either, so its SAY is "
              "never shown"}},
         in_format(appended({"@ 8,5 SAY 'city'", "@ 8,20 GET CUST->CITY"}))},
        {"a field in a SAY expression turned into its variable",
         in_format(appended({"@ 8,5 SAY TRIM(CUST->NAME) + ','"})),
         {{21, "cust.fmt:11: DISPSCRN turns CUST->NAME in the SAY expression TRIM(CUST->NAME) + ',' into the "
               "memory variable MNAME, which holds nothing of the field yet where DISPSCRN runs: ADDREC "
               "shows the screen before BLANK, and EDIT before REC2BUF, so the expression meets .F. and "
               "ADDREC and EDIT stop with an error; use --mend, which keeps the field"}},
         // Without the alias DISPSCRN keeps the field.
         in_format(appended({"@ 8,5 SAY TRIM(NAME) + ','"}))},
        {"a memo field in a SAY turned into a variable that is never made",
         in_format(appended({"@ 8,5 SAY CUST->NOTES"})),
         {{21, "cust.fmt:11: DISPSCRN turns CUST->NOTES in the SAY into the memory variable MNOTES, which "
               "PUBLIC never creates for a memo field, so ADDREC and EDIT stop with \"Variable not found\"; "
               "use --mend, which keeps the field"}},
         in_format(appended({"@ 8,5 SAY 'Notes'"}))},
        {"a field alone in a SAY turned into its variable",
         in_format(appended({"@ 8,5 SAY cust->CITY"})),
         {{21, "cust.fmt:11: DISPSCRN turns cust->CITY in the SAY into the memory variable MCITY, which holds "
               "nothing of the field yet where DISPSCRN runs: ADDREC shows the screen before BLANK, and EDIT "
               "before REC2BUF, so the screen shows .F. or an earlier value in place of the field"}},
         // Only the first alias after the S is replaced, and here the S is CUST's own.
         in_format(appended({"@ 8,5 say CUST->CITY"}))},
        // Each name once, at its first use; another table's field and a function are
        // no missing variable.
        {"memory variables the caller must create",
         in_format(appended({"@ 22,33 SAY command", "@ 20,17 GET CUST->CITY VALID choice", "@ 21,1 GET choice",
                             "@ 23,1 SAY command + M->mode + RATES->NAME + TRIM(CITY)"})),
         {{22, "cust.fmt:11: SAY command: command is a memory variable that neither the table nor the "
               "procedures create: DISPSCRN names it, so the calling program must create it ahead of DO "
               "ADDREC, DO EDIT or DO DISPSCRN, or each stops with \"Variable not found\""},
          // READ works out a VALID clause: EDITDATA alone needs its names.
          {22, "cust.fmt:12: GET CUST->CITY: choice is a memory variable that neither the table nor the "
               "procedures create: EDITDATA names it, so the calling program must create it ahead of DO ADDREC, "
               "DO EDIT or DO EDITDATA, or each stops with"},
          {7, "cust.fmt:13: GET choice does not begin with the alias"},
          {22, "cust.fmt:14: SAY command + M->mode + RATES->NAME + TRIM(C...: mode is a memory variable"}},
         // The variables the procedures create are no caller's.
         in_format(appended({"@ 22,33 SAY MNAME + M->MCITY", "@ 23,1 SAY STR(RATES->RATE, 5)"}))},
        {"a dBase II name in a SAY expression",
         in_format(appended({"@ 8,1 SAY STR(Macct:Num,4)"})),
         {{23, "cust.fmt:11: SAY STR(Macct:Num,4): Macct:Num is no dBase III name (dBase II allowed a colon in "
               "a name), and dBase III stops there with a syntax error in DISPSCRN; --mend leaves the line out"}},
         in_format(appended({"@ 8,1 SAY STR(AMOUNT,4) + ':'"}))},
        {"the table's warnings first, then the format file's in line order",
         in_format(format_text({"@ 1,1 GET CUST->AMOUNT", "@ 2,1 SAY 'x'", "@ 3,1 GET CUST->NOTES"}),
                   fields_plus({{"OPTION", 'C', 1}})),
         {{1, "cust.dbf: field OPTION"},
          {4, "cust.fmt:1: GET CUST->AMOUNT"},
          {3, "cust.fmt:3: GET CUST->NOTES"}},
         in_format(format_text({"@ 1,1 GET CUST->AMOUNT PICTURE '9999.99'", "@ 2,1 SAY 'x'"}),
                   fields_plus({{"OPTN", 'C', 1}}))},
    };
    // The vector is a static local, built once at the first call, and it lasts to the end of the
    // program, so handing out a reference is sound.
    return cases;
}

// The fixture holds nothing of its own; it serves to hand each test its case through GetParam.
class Hazard : public testing::TestWithParam<HazardCase> {};

// Runs the generator three times for a case: on the hazard for the plain text, on the hazard again
// with --json for the rule numbers, and on the mended input, which must be silent. The last run
// shows that the warning came from the hazard and not from the clean lines and fields around it.
TEST_P(Hazard, FoundWithItsLineAndGoneWhenMended) {
    const HazardCase& c = GetParam();
    GenResult found = check(c.hazard);
    // Status 3 means that the check ran and found something. It is kept apart from 1 and 2, which
    // ErrorsKeepTheirStatus expects for a table that is not there and for a wrong option. The
    // warnings are the result of --check, so they go to standard output and standard error stays
    // empty.
    EXPECT_EQ(found.status, 3);
    EXPECT_EQ(found.err, "");
    std::vector<std::string> lines = lines_of(found.out);
    // The counts must agree before the loop, which uses one index for both lists. The check also
    // catches a warning too many, which comparing the texts alone would miss.
    ASSERT_EQ(lines.size(), c.warnings.size()) << found.out;
    // Compares only the start of each line. If a line is shorter than the expected start, substr
    // gives the whole line, so the comparison fails in the ordinary way and nothing is thrown.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, c.warnings[i].start.size()), c.warnings[i].start);

    // A second run on the same input, because the plain text carries no rule numbers.
    GenResult as_json = check(c.hazard, nullptr, {"--json"});
    EXPECT_EQ(as_json.status, 3);
    // The output is an array with the tables in it, and the one table named on the command line is
    // its first element. The false asks the parser not to throw on text that is no JSON.
    nlohmann::json table = nlohmann::json::parse(as_json.out, nullptr, false)[0];
    // Asked first because looking up a missing key in a json value that is not const would add the
    // key, and the lookups below would then work on a null.
    ASSERT_TRUE(table.contains("warnings")) << as_json.out;
    // An index past the end of an array that is not const would make it grow with nulls, so the
    // size is settled before the loop, and a failure shows the raw output.
    ASSERT_EQ(table["warnings"].size(), c.warnings.size()) << as_json.out;
    for (std::size_t i = 0; i < c.warnings.size(); ++i)
        EXPECT_EQ(table["warnings"][i]["rule"], c.warnings[i].rule) << c.warnings[i].start;

    // The mended input must give status 0 and not a word on either stream; a warning of any other
    // rule would fail the case as well.
    GenResult mended = check(c.mended);
    EXPECT_EQ(mended.status, 0);
    EXPECT_EQ(mended.out, "");
    EXPECT_EQ(mended.err, "");
}

// GoogleTest takes only letters, digits and underscores in the name of a parameterised test and
// wants each name once, so the description is turned into such a name.
std::string hazard_name(const testing::TestParamInfo<HazardCase>& info) {
    return case_test_name(info.param.what);
}

// Makes one test for each case, named after its description, so a single hazard can be picked out
// with a filter.
INSTANTIATE_TEST_SUITE_P(EachRule, Hazard, testing::ValuesIn(hazard_cases()), hazard_name);

// A table without its format file is a warning with status 3, not an error with status 1. The
// message names the file in capitals, CUST.FMT, although the table was asked for as cust.
TEST(Check, MissingFormatFileIsAWarning) {
    std::string dir = temp_dir();
    DbfLayout layout;
    layout.fields = kFields;
    write_temp_file(dir, "cust.dbf", dbf_bytes(layout));
    GenResult result = run_gen({"--check", "cust"}, dir);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.out, "FORMAT FILE CUST.FMT NOT FOUND\n");
    // With --quiet the text goes but the status stays, so a script can still tell from the 3 that
    // something was found.
    GenResult quiet = run_gen({"--check", "--quiet", "cust"}, dir);
    EXPECT_EQ(quiet.status, 3);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
}

// No format file on purpose: a clean table checks clean, and a format file's hazards
// do not count, as it goes unused.
TEST(Check, NoFormatFileWantedIsNoWarning) {
    std::string dir = temp_dir();
    DbfLayout layout;
    layout.fields = kFields;
    write_temp_file(dir, "cust.dbf", dbf_bytes(layout));
    // The same folder without a format file as in the test above, where it gave status 3;
    // --no-format alone makes the difference.
    GenResult without = run_gen({"--check", "--no-format", "cust"}, dir);
    EXPECT_EQ(without.status, 0);
    EXPECT_EQ(without.out, "");
    EXPECT_EQ(without.err, "");
    // Puts a hazard into the format file, a lower-case get with no capital S or G ahead of it.
    write_temp_file(dir, "cust.fmt", replaced(5, "@ 4,20 get CUST->CITY"));
    // Shows that the format file just written does give a warning. Without this the clean run
    // below would prove nothing about --no-format.
    EXPECT_EQ(run_gen({"--check", "cust"}, dir).status, 3);
    GenResult unused = run_gen({"--check", "--no-format", "cust"}, dir);
    EXPECT_EQ(unused.status, 0);
    EXPECT_EQ(unused.out, "");
    // The table's own hazards still count.
    layout.fields.push_back({"OPTION", 'C', 1});
    // Writes the table again with the field OPTION added, while the format file with its hazard
    // stays in the folder.
    write_temp_file(dir, "cust.dbf", dbf_bytes(layout));
    GenResult table = run_gen({"--check", "--no-format", "cust"}, dir);
    EXPECT_EQ(table.status, 3);
    // One line, not two: OPTION is told, and the lower-case get in the format file beside it still
    // is not.
    EXPECT_EQ(lines_of(table.out).size(), 1u) << table.out;
}

// The example's own hazards, left in its format file on purpose: BALANCE without a
// PICTURE, the GET of the memo field NOTES, the SAY of a field through the alias, and
// the lower-case get.
TEST(Check, ExampleShowsExactlyItsKnownHazards) {
    // Runs in the source tree itself and not in a copy, which it can do because --check writes no
    // file there.
    std::string examples = std::string(SCRIBLET_SOURCE_DIR) + "/examples";
    // The name is given in small letters while the files are named in capitals, so the run also
    // depends on the generator finding them whatever the case.
    GenResult result = run_gen({"--check", "customer"}, examples);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "");
    std::vector<std::string> lines = lines_of(result.out);
    // Stops the test unless there are exactly four lines, as the checks below read lines[0] to
    // lines[3].
    ASSERT_EQ(lines.size(), 4u) << result.out;
    // rfind with position 0 looks for the text at the very start of the line and nowhere else, so
    // a result of 0 means that the line begins with it. The rest of the line is left open.
    EXPECT_EQ(lines[0].rfind("CUSTOMER.FMT:4: GET CUSTOMER->BALANCE: BALANCE is numeric with 2 decimals", 0), 0u);
    EXPECT_EQ(lines[1].rfind("CUSTOMER.FMT:7: GET CUSTOMER->NOTES: NOTES is a memo field", 0), 0u);
    EXPECT_EQ(lines[2].rfind("CUSTOMER.FMT:8: DISPSCRN turns CUSTOMER->NAME in the SAY into the memory variable", 0),
              0u);
    EXPECT_EQ(lines[3].rfind("CUSTOMER.FMT:9: the keyword get is in lower case", 0), 0u);
}

// The example's table with its format file mended: a realistic input that is clean.
TEST(Check, MendedExampleIsClean) {
    std::string examples = std::string(SCRIBLET_SOURCE_DIR) + "/examples";
    // The format file is changed in memory only, and the result is written to a temporary folder
    // further down; the example itself must keep its hazards for the other tests.
    std::string format = read_file(examples + "/CUSTOMER.FMT");
    // Replaces the first place where the text stands. ASSERT_NE leaves only the lambda and not the
    // test, so after a failed search the remaining changes are still made, and the failure names
    // the text that was not found. The check is needed because replace throws when it is given
    // npos as a position.
    auto mend = [&](const std::string& from, const std::string& to) {
        std::size_t at = format.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        format.replace(at, from.size(), to);
    };
    // The line ending belongs to the text searched for, so the match is sure to be a GET with
    // nothing after it, and the PICTURE is put in ahead of the line ending.
    mend("GET CUSTOMER->BALANCE\r\n", "GET CUSTOMER->BALANCE PICTURE '9999999.99'\r\n");
    // Takes out the whole line together with its ending, so that no empty line is left behind.
    mend("@ 7,20 GET CUSTOMER->NOTES\r\n", "");
    // Without the alias DISPSCRN keeps the field's name and does not turn it into a memory
    // variable, so the SAY can stay.
    mend("@ 8,5 SAY CUSTOMER->NAME\r\n", "@ 8,5 SAY NAME\r\n");
    mend("@ 3,20 get CUSTOMER->NAME\r\n", "");
    std::string dir = temp_dir();
    write_temp_file(dir, "CUSTOMER.DBF", read_file(examples + "/CUSTOMER.DBF"));
    write_temp_file(dir, "CUSTOMER.FMT", format);
    GenResult result = run_gen({"--check", "customer"}, dir);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

// A generation tells the same on standard error and still writes the file; --check
// writes nothing and does not mind an existing file.
TEST(Check, GenerationWarnsOnStandardErrorAndWrites) {
    std::string examples = std::string(SCRIBLET_SOURCE_DIR) + "/examples";
    // This output is the model for the rest of the test: the generation has to repeat its lines,
    // and the second check has to give it again unchanged.
    GenResult checked = run_gen({"--check", "customer"}, examples);
    std::string dir = temp_dir();
    // A generation writes CUSTOMER.PRG next to the table, so it works on copies and leaves the
    // source tree alone.
    for (const char* name : {"CUSTOMER.DBF", "CUSTOMER.FMT"})
        write_temp_file(dir, name, read_file(examples + "/" + name));

    GenResult generated = run_gen({"customer"}, dir);
    // Warnings do not make a generation fail: the status is 0 here, where --check gives 3 for the
    // same input.
    EXPECT_EQ(generated.status, 0);
    std::string expected;
    // Each line of the check, in the same order, with the program's name and "warning: " in front.
    // The whole of standard error is compared, so nothing else may be written there.
    for (const std::string& line : lines_of(checked.out)) expected += "scriblet-gen: warning: " + line + "\n";
    EXPECT_EQ(generated.err, expected);
    EXPECT_EQ(generated.out, "");
    EXPECT_TRUE(file_exists(dir + "/CUSTOMER.PRG"));

    // The generation above has left CUSTOMER.PRG in the folder, so this one is given --force to
    // write over it.
    GenResult quiet = run_gen({"--quiet", "--force", "customer"}, dir);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");

    // Known text in place of the procedure file. If --check wrote the file, the last comparison
    // would no longer find "old"; if it minded the file, the status or the output would differ.
    write_temp_file(dir, "CUSTOMER.PRG", "old");
    GenResult again = run_gen({"--check", "customer"}, dir);
    EXPECT_EQ(again.status, 3);
    EXPECT_EQ(again.out, checked.out);
    EXPECT_EQ(read_file(dir + "/CUSTOMER.PRG"), "old");
}

// Each kind of error keeps its own status under --check: 1 for a table that is not there and 2 for
// a wrong option. The second run has both, the prefix a-b and the missing table nope, and gives 2,
// so the options are judged first. Its message comes out even with --quiet.
TEST(Check, ErrorsKeepTheirStatus) {
    std::string dir = temp_dir();
    GenResult missing = run_gen({"--check", "nope"}, dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    GenResult usage = run_gen({"--check", "--quiet", "-v", "a-b", "nope"}, dir);
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err, "");
}

// Real tables and format files: --check runs through every one without a crash.
TEST(Check, EveryAcceptedSharedFile) {
    std::vector<SharedFile> tables = shared_files("dbf");
    // The shared files lie outside this source tree, so their absence skips the test and does not
    // fail it.
    if (tables.empty()) GTEST_SKIP() << "../shared/testdata is not here";
    std::vector<std::string> format_tables;
    // Fills format_tables side by side with formats: entry i names the table that format file i
    // belongs to, or is empty where none is known.
    std::vector<SharedFile> formats = shared_files("fmt", &format_tables);
    int checked = 0;
    // Runs one table, with a given format file or, when that is empty, with whatever the generator
    // finds by itself. It runs in the table's own directory and passes only the base name. The
    // counter is captured by reference, so it goes up for each run that was really made.
    auto run_check = [&](const std::string& table, const std::string& format) {
        // A table whose header is not accepted would end in an error status and not in a check, so
        // it is passed over and not counted.
        if (!dbf_header_accepted(table)) return;
        std::vector<std::string> args = {"--check"};
        if (!format.empty()) args.insert(args.end(), {"-f", format});
        args.push_back(base_name(table));
        GenResult result = run_gen(args, directory_of(table));
        // What these files hold is not known here, so both clean and warned will do. Any other
        // status, or a word on standard error, is a failure.
        EXPECT_TRUE(result.status == 0 || result.status == 3) << result.status << result.err;
        EXPECT_EQ(result.err, "");
        ++checked;
    };
    for (const SharedFile& table : tables) {
        // Adds the file's name to any failure inside the loop; without it there would be no
        // telling which of the many files was meant.
        SCOPED_TRACE(table.relative);
        run_check(table.path, "");
    }
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(formats[i].relative);
        // A format file can only be checked against a table, so one with no known table is left
        // out.
        std::string table = format_tables[i].empty() ? "" : shared_testdata(format_tables[i]);
        if (!table.empty()) run_check(table, formats[i].path);
    }
    // Guards against an empty success: if every table were passed over for its header, the test
    // would otherwise go through without one run.
    EXPECT_GT(checked, 0);
}

}  // namespace

namespace {

// --check --mend: what the mend leaves undone, each with its line and its rule, and
// nothing for the hazards it mends.
TEST(MendedCheck, TellsOnlyWhatTheMendLeavesUndone) {
    // The table's hazards that the mend names away: OPTION, an empty prefix, names alike
    // in their first 10 characters.
    Input input = in_format(appended({
                                "@ 8,5 SAY 'Notes' GET NOTES",               // 11: a memo GET
                                "@ 9,5 SAY 'Due' VALID .T.",                 // 12: no statement of the list
                                "@ 10,5 SAY 'Date' GET e:date",              // 13: no field, no dBase name
                                "@ 11,5 SAY 'Odd' GET ODD",                  // 14: decimals past the length
                                "@ 12,5 SAY 'Marker' GET marker-col",        // 15: a field left out
                                "@ 13,5 SAY 'Amount' GET AMOUNT PICT '@Z'",  // mended: the template
                                "@ 14,5 say 'City' get cust->city",          // mended: lower case, after a SAY
                            }),
                            fields_plus({{"ODD", 'N', 2, 3},
                                         {"marker-col", 'C', 5},
                                         {"OPTION", 'C', 1},
                                         {"CUSTNAME01", 'C', 5},
                                         {"CUSTNAME02", 'C', 5}}));
    // The empty prefix is a hazard of its own, rule 2 without --mend, and makes each memory
    // variable bear its field's name. It has no line in the expected output, and neither have
    // OPTION and the pair CUSTNAME01 and CUSTNAME02.
    input.args = {"--mend", "-v", ""};
    GenResult found = check(input);
    EXPECT_EQ(found.status, 3);
    EXPECT_EQ(found.err, "");
    // Compares the whole output and not just the starts, so a line about any hazard that the mend
    // removes would fail the test. The seven added lines are numbers 11 to 17; 16 and 17 are
    // mended and must not appear. The table's warning stands ahead of those of the format file.
    EXPECT_EQ(found.out,
              "cust.dbf: field marker-col: the name is no dBase name, so --mend leaves the field out of "
              "every procedure (the procedure file lists it)\n"
              "cust.fmt:11: GET NOTES: NOTES is a memo field, and dBase III has no memory variable of "
              "memo type: EDITDATA leaves the GET out, so the field is not edited\n"
              "cust.fmt:12: \"@ 9,5 SAY 'Due' VALID .T.\" is no statement --mend reads (a macro, a "
              "clause outside the list, or one it cannot take apart): the four procedures leave it "
              "out and write \"* format file line 12 not used\" in its place\n"
              "cust.fmt:13: GET e:date: e:date is no field of the table and no dBase name: the four "
              "procedures leave the line out\n"
              "cust.fmt:14: GET ODD: ODD has 3 decimals in a length of 2, which no template holds: "
              "EDITDATA leaves the GET as written\n"
              "cust.fmt:15: GET marker-col: marker-col names a field whose name is no dBase name: the "
              "four procedures leave the line out\n");
    GenResult as_json = check(input, nullptr, {"--json"});
    nlohmann::json warnings = nlohmann::json::parse(as_json.out, nullptr, false)[0]["warnings"];
    // Six warnings, one for each line of the text above and one for each entry in the array of
    // rules below, which the loop reads by the same index.
    ASSERT_EQ(warnings.size(), 6u) << as_json.out;
    const int rules[] = {18, 14, 15, 16, 17, 16};
    for (std::size_t i = 0; i < warnings.size(); ++i) EXPECT_EQ(warnings[i]["rule"], rules[i]) << i;
}

// --check --mend: the caller's memory variables, each once with the procedures that
// name it and the calls that reach them, and SAY names of dBase II's, whose lines the
// mend leaves out.
TEST(MendedCheck, CallersVariablesAndDbaseIINames) {
    Input input = in_format(appended({
        "@ 22,33 SAY command",                          // 11
        "@ 1,27 SAY mode",                              // 12
        "@ 20,17 GET choice PICTURE '!'",               // 13
        "@ 21,1 SAY 'Command' + command",               // the variable told already
        "@ 8,1 SAY STR(Macct:Num,4)",                   // 15
        "@ 9,1 SAY 'Total' + acct:num GET AMOUNT",      // 16
        "@ 10,1 SAY 'Rate' GET RATES->RATE",            // another table's field
        "@ 11,1 SAY 'Name' GET M->MNAME",               // the variable of NAME
        "@ 12,1 SAY 'Left' + TRIM(name) GET m->where",  // 19
        "@ 13,1 GET AMOUNT RANGE 0, maxamount",         // 20: READ works the RANGE out
    }));
    // With the prefix CU the calls in the messages read DO CUADDREC and so on, while the
    // procedures that name the variable are still told by their plain names.
    input.args = {"--mend", "-p", "CU"};
    GenResult found = check(input);
    EXPECT_EQ(found.status, 3);
    EXPECT_EQ(found.err, "");
    // Which procedures are named depends on where the variable stands. One in a SAY concerns
    // DISPSCRN, one that is itself the target of a GET concerns EDITDATA, BLNKDISP and DISPDAT,
    // and one in a RANGE concerns EDITDATA alone. The calls listed are those procedures themselves
    // together with ADDREC and EDIT, which reach them.
    EXPECT_EQ(found.out,
              "cust.fmt:11: SAY command: command is a memory variable that neither the table nor the procedures "
              "create: DISPSCRN names it, so the calling program must create it ahead of DO CUADDREC, DO CUEDIT or "
              "DO CUDISPSCRN, or each stops with \"Variable not found\"\n"
              "cust.fmt:12: SAY mode: mode is a memory variable that neither the table nor the procedures create: "
              "DISPSCRN names it, so the calling program must create it ahead of DO CUADDREC, DO CUEDIT or DO "
              "CUDISPSCRN, or each stops with \"Variable not found\"\n"
              "cust.fmt:13: GET choice: choice is a memory variable that neither the table nor the procedures "
              "create: EDITDATA, BLNKDISP and DISPDAT name it, so the calling program must create it ahead of DO "
              "CUADDREC, DO CUEDIT, DO CUEDITDATA, DO CUBLNKDISP or DO CUDISPDAT, or each stops with \"Variable "
              "not found\"\n"
              "cust.fmt:15: SAY STR(Macct:Num,4): Macct:Num is no dBase III name (dBase II allowed a colon in a "
              "name), and dBase III stops there with a syntax error: the four procedures leave the line out and "
              "write \"* format file line 15 not used\" in its place\n"
              "cust.fmt:16: SAY 'Total' + acct:num: acct:num is no dBase III name (dBase II allowed a colon in a "
              "name), and dBase III stops there with a syntax error: the four procedures leave the line out and "
              "write \"* format file line 16 not used\" in its place\n"
              "cust.fmt:19: GET m->where: where is a memory variable that neither the table nor the procedures "
              "create: EDITDATA, BLNKDISP and DISPDAT name it, so the calling program must create it ahead of DO "
              "CUADDREC, DO CUEDIT, DO CUEDITDATA, DO CUBLNKDISP or DO CUDISPDAT, or each stops with \"Variable "
              "not found\"\n"
              "cust.fmt:20: GET AMOUNT: maxamount is a memory variable that neither the table nor the procedures "
              "create: EDITDATA names it, so the calling program must create it ahead of DO CUADDREC, DO CUEDIT or "
              "DO CUEDITDATA, or each stops with \"Variable not found\"\n");
    GenResult as_json = check(input, nullptr, {"--json"});
    nlohmann::json warnings = nlohmann::json::parse(as_json.out, nullptr, false)[0]["warnings"];
    // Must match the length of both arrays below, since one index runs through all three.
    ASSERT_EQ(warnings.size(), 7u) << as_json.out;
    const int rules[] = {22, 22, 22, 23, 23, 22, 22};
    // The line numbers are compared as numbers of their own in the JSON, apart from the rules; 14,
    // 17 and 18 are missing because those lines give no warning.
    const int lines[] = {11, 12, 13, 15, 16, 19, 20};
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_EQ(warnings[i]["rule"], rules[i]) << i;
        EXPECT_EQ(warnings[i]["line"], lines[i]) << i;
    }
}

// A comment line does no harm in any procedure, whatever it holds.
TEST(Check, CommentLinesGiveNoWarning) {
    // Each line would give a warning if it were taken for a statement: a lower-case get, a GET of
    // AMOUNT without a PICTURE, a field inside a SAY expression, a name with a colon. They cover
    // the star with and without spaces before it, and NOTE in capitals and in small letters.
    Input input = in_format(appended({
        "*\tPROGRAMMER:\t\tDAVID IRWIN",
        "  * @ 1,1 say 'Modern' get choice",
        "NOTE GET CUST->AMOUNT",
        "note @ 1,1 SAY TRIM(CUST->NAME) + command",
        "*@ 5,5 SAY STR(Macct:Num,4)",
    }));
    // Goes through the same lines without options and with --mend, as both ways of checking must
    // pass over comments. The number of options, 0 or 1, tells in a failure which of the two it
    // was.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"--mend"}}) {
        input.args = args;
        GenResult result = check(input);
        EXPECT_EQ(result.status, 0) << args.size();
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
    }
}

// A prefix from which no dBase name can be made is refused under --mend.
TEST(MendedCheck, PrefixesBeginADbaseName) {
    // Four ways to spoil a name: a digit first, an underscore first, a quote inside and an equals
    // sign inside. Each is tried as the prefix of the variables and as that of the procedures,
    // because --mend needs names from both.
    for (const char* prefix : {"1X", "_A", "X\"Y", "A=B"}) {
        for (const char* option : {"-v", "-p"}) {
            GenResult refused = check(with_options(kFields, {"--mend", option, prefix}));
            EXPECT_EQ(refused.status, 2) << option << " " << prefix;
            // Status 2 stands for any wrong option, so the message is looked at as well to make
            // sure that the prefix was the reason.
            EXPECT_NE(refused.err.find("begins no dBase name, which --mend needs"), std::string::npos)
                << refused.err;
            // The same prefix without --mend must not be refused. The check may still warn about
            // the names that come of it, so the test asks only that the status is not 2.
            GenResult unmended = check(with_options(kFields, {option, prefix}));
            EXPECT_NE(unmended.status, 2) << option << " " << prefix << ": " << unmended.err;
        }
    }
    // Prefixes that can begin a name: none at all, a single letter, an underscore and a digit
    // after a letter, and small letters. The empty one gives status 0 here even as the variable
    // prefix, which without --mend would be told under rule 2.
    for (const char* prefix : {"", "M", "X_1", "ab9"}) {
        GenResult taken = check(with_options(kFields, {"--mend", "-v", prefix, "-p", prefix}));
        EXPECT_EQ(taken.status, 0) << prefix << ": " << taken.err << taken.out;
    }
}

TEST(MendedCheck, FormatFilesTheMendReadsAreClean) {
    // These lines stand in place of the clean ones and are not added to them. The third and fourth
    // are one statement, which the mend has to join before it can find the PICTURE that AMOUNT
    // needs.
    Input hazards = in_format(format_text({
        "@ 3,5 SAY 'Name' GET CUST->NAME PICTURE '@!'",  // after a SAY on one line
        "@ 4,5 say 'City' get city",                     // in lower case, without the alias
        "@ 5,5 SAY 'Gross' GET cust->amount ;",          // a capital G in a label; continued
        "   PICTURE '99999.99'",
        "@ 6,5 SAY 'Joined' GET CUST->joined",           // the name in another case
    }));
    // Run first without --mend to show that the lines do hold hazards; otherwise the clean result
    // below might only mean that there was nothing to mend.
    GenResult unmended = check(hazards);
    EXPECT_EQ(unmended.status, 3);
    // The table and the format file stay as they were, so the change from status 3 to 0 is the
    // work of --mend alone.
    hazards.args = {"--mend"};
    GenResult mended = check(hazards);
    EXPECT_EQ(mended.status, 0);
    EXPECT_EQ(mended.out, "");
    EXPECT_EQ(mended.err, "");
}

}  // namespace
