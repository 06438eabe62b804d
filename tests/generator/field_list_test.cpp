// PUBLIC, BLANK, REC2BUF and BUF2REC: the worked example, line packing, and each type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "procedure_fixture.h"

namespace {

using Writer = void (*)(const RunState&, const VariableNames&, ProcedureWriter&);

// Builds the VariableNames from the run anew on each call and hands back the bytes the writer
// produced. Settings such as the prefixes must therefore be in the run before this is called.
std::string procedure(const RunState& run, Writer writer) {
    return written([&](ProcedureWriter& out) { writer(run, VariableNames(run), out); });
}

// Header block, the body lines, RETURN and the separator, as the file holds them.
std::string expected_procedure(std::string_view header, const std::vector<std::string>& body) {
    // The expected text is put together with bare line feeds, and crlf turns the whole of it into
    // file form at the end, so callers never write a CR. With an empty body RETURN follows the
    // header at once, which is what a procedure without fields must look like.
    std::string text(header);
    for (const std::string& line : body) text += line + "\n";
    return crlf(text + "RETURN\n" + kSeparatorLine + "\n");
}

// These headers hold the bare procedure names, so they fit only runs whose procedure prefix is
// empty. The prefix test below spells out its own headers.
constexpr std::string_view kPublicHeader = "PROCEDURE PUBLIC\n**\n** PUBLIC VARIABLE DECLARATION\n**\n";
constexpr std::string_view kBlankHeader = "PROCEDURE BLANK\n**\n** BLANK DATA VARIABLES\n**\n";
constexpr std::string_view kRec2bufHeader =
    "PROCEDURE REC2BUF\n**\n** STORE RECORD TO BUFFER FOR EDITS\n**\n";
constexpr std::string_view kBuf2recHeader =
    "PROCEDURE BUF2REC\n**\n** REPLACE RECORD WITH BUFFER FROM EDITS\n**\n";

TEST(FieldListProcedures, WorkedExampleBodies) {
    auto run = run_with_fields(worked_example_fields());
    // Five short names stay well under the packing limit, so one PUBLIC line holds them all.
    EXPECT_EQ(procedure(*run, write_public),
              expected_procedure(kPublicHeader, {"PUBLIC MNAME, MCITY, MBALANCE, MJOINED, MACTIVE"}));
    EXPECT_EQ(procedure(*run, write_blank),
              expected_procedure(kBlankHeader, {"STORE SPACE(LEN(NAME)) TO MNAME",
                                                "STORE SPACE(LEN(CITY)) TO MCITY",
                                                "STORE 0 TO MBALANCE", "STORE DATE() TO MJOINED",
                                                "STORE .T. TO MACTIVE"}));
    EXPECT_EQ(procedure(*run, write_rec2buf),
              expected_procedure(kRec2bufHeader,
                                 {"STORE NAME TO MNAME", "STORE CITY TO MCITY",
                                  "STORE BALANCE TO MBALANCE", "STORE JOINED TO MJOINED",
                                  "STORE ACTIVE TO MACTIVE"}));
    // The REPLACE line is 63 characters long after BALANCE, still below 80, so JOINED is added and
    // takes it to 84. That closes the line, and ACTIVE has to open a second REPLACE.
    EXPECT_EQ(procedure(*run, write_buf2rec),
              expected_procedure(
                  kBuf2recHeader,
                  {"REPLACE NAME WITH MNAME, CITY WITH MCITY, BALANCE WITH MBALANCE, JOINED WITH MJOINED",
                   "REPLACE ACTIVE WITH MACTIVE"}));
}

TEST(FieldListProcedures, ProcedurePrefixNamesEveryProcedure) {
    // With no fields the bodies are empty, so only the header can differ. The prefix goes directly
    // before the procedure's name, with no space between them.
    auto run = run_with_fields({});
    std::snprintf(run->settings.procedure_prefix, sizeof run->settings.procedure_prefix, "CUST");
    EXPECT_EQ(procedure(*run, write_public),
              expected_procedure("PROCEDURE CUSTPUBLIC\n**\n** PUBLIC VARIABLE DECLARATION\n**\n", {}));
    EXPECT_EQ(procedure(*run, write_buf2rec),
              expected_procedure("PROCEDURE CUSTBUF2REC\n**\n** REPLACE RECORD WITH BUFFER FROM EDITS\n**\n",
                                 {}));
}

// Makes character fields of one fixed length. Only the names matter to the packing, because a
// declared line holds names and prefixes but no field lengths.
std::vector<FieldLayout> named(std::initializer_list<const char*> names) {
    std::vector<FieldLayout> fields;
    for (const char* name : names) fields.push_back({name, 'C', 10});
    return fields;
}

// Takes the list by value, so the caller's fields stay as they were. An index equal to the size is
// valid and appends the memo field, as the case with four names and index 4 does.
std::vector<FieldLayout> with_memo_at(std::vector<FieldLayout> fields, std::size_t at) {
    fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(at), FieldLayout{"NOTES", 'M', 10});
    return fields;
}

TEST(FieldListProcedures, PackedLinesCloseOnceTheyReachTheLimit) {
    const auto five_long = {"FIELDNUM01", "FIELDNUM02", "FIELDNUM03", "FIELDNUM04", "FIELDNUM05"};
    // The five names of ten characters give a PUBLIC line of 70: 7 for the keyword and its space,
    // 55 for five prefixed names, 8 for four separators. The next name then decides which side of
    // the limit the line falls on.
    auto long_then = [&](std::initializer_list<const char*> more) {
        std::vector<FieldLayout> fields = named(five_long);
        for (const char* name : more) fields.push_back({name, 'C', 10});
        return fields;
    };
    // 70 plus a separator and the eight characters of MSEVENCH is exactly 80.
    const std::string public_80 =
        "PUBLIC MFIELDNUM01, MFIELDNUM02, MFIELDNUM03, MFIELDNUM04, MFIELDNUM05, MSEVENCH";
    // One character less, 70 + 2 + 7 = 79, so the line is still open. The name that follows it
    // goes past 80, which shows that the length is tested after a field is added and not before.
    const std::string public_79 =
        "PUBLIC MFIELDNUM01, MFIELDNUM02, MFIELDNUM03, MFIELDNUM04, MFIELDNUM05, MSIXCHR";
    // 8 for the keyword, 17 for ALPHA, 19 each for BRAVO and DELTA with their separators, and 17
    // for ECHO make 80.
    const std::string replace_80 =
        "REPLACE ALPHA WITH MALPHA, BRAVO WITH MBRAVO, DELTA WITH MDELTA, ECHO WITH MECHO";
    // 8 + 27 + 29 + 15 = 79, the last length at which another pair is still taken.
    const std::string replace_79 =
        "REPLACE FIELDNUM01 WITH MFIELDNUM01, FIELDNUM02 WITH MFIELDNUM02, ABC WITH MABC";
    struct Case {
        const char* label;
        Writer writer;
        const char* prefix;
        std::vector<FieldLayout> fields;
        std::vector<std::string> body;
    };
    // A memo field must leave no trace: it adds no name, does not close an open line, and does not
    // start a new one. The rows with a memo after a closed line would otherwise show a keyword
    // with nothing behind it. Only the capital M marks a memo, so the type 'm' is declared like
    // any other field.
    const Case cases[] = {
        {"80 closes the line", write_public, "M", long_then({"SEVENCH", "LAST"}),
         {public_80, "PUBLIC MLAST"}},
        {"79 takes one more field", write_public, "M", long_then({"SIXCHR", "LAST"}),
         {public_79 + ", MLAST"}},
        {"a memo field at 79 does not close the line", write_public, "M",
         with_memo_at(long_then({"SIXCHR", "LAST"}), 6), {public_79 + ", MLAST"}},
        {"memo field first", write_public, "M", with_memo_at(named({"NAME", "CITY"}), 0),
         {"PUBLIC MNAME, MCITY"}},
        {"memo field right after a closed line", write_public, "M",
         with_memo_at(long_then({"SEVENCH", "LAST"}), 6), {public_80, "PUBLIC MLAST"}},
        {"ten-character names: six to a line", write_public, "M",
         long_then({"FIELDNUM06", "FIELDNUM07"}),
         {"PUBLIC MFIELDNUM01, MFIELDNUM02, MFIELDNUM03, MFIELDNUM04, MFIELDNUM05, MFIELDNUM06",
          "PUBLIC MFIELDNUM07"}},
        {"no fields", write_public, "M", {}, {}},
        {"memo fields only", write_public, "M", {{"NOTES", 'M', 10}, {"MORE", 'M', 10}}, {}},
        {"empty variable prefix", write_public, "", named({"NAME", "CITY"}), {"PUBLIC NAME, CITY"}},
        {"other type letters are ordinary fields", write_public, "M",
         {{"ODD", 'X', 3}, {"RATE", 'F', 8}, {"LOWER", 'm', 4}}, {"PUBLIC MODD, MRATE, MLOWER"}},
        {"REPLACE at 80 closes the line", write_buf2rec, "M",
         named({"ALPHA", "BRAVO", "DELTA", "ECHO", "NEXT"}), {replace_80, "REPLACE NEXT WITH MNEXT"}},
        {"REPLACE at 79 takes one more field", write_buf2rec, "M",
         named({"FIELDNUM01", "FIELDNUM02", "ABC", "NEXT"}), {replace_79 + ", NEXT WITH MNEXT"}},
        {"REPLACE: memo field after a closed line and nothing after it", write_buf2rec, "M",
         with_memo_at(named({"ALPHA", "BRAVO", "DELTA", "ECHO"}), 4), {replace_80}},
        {"REPLACE: memo fields only", write_buf2rec, "M", {{"NOTES", 'M', 10}}, {}},
        {"REPLACE with an empty variable prefix", write_buf2rec, "", named({"NAME"}),
         {"REPLACE NAME WITH NAME"}},
    };
    for (const Case& c : cases) {
        auto run = run_with_fields(c.fields, c.prefix);
        // The table uses just these two writers, so whatever is not write_public gets the BUF2REC
        // header. A row with a third writer needs this choice extended.
        std::string_view header = c.writer == write_public ? kPublicHeader : kBuf2recHeader;
        EXPECT_EQ(procedure(*run, c.writer), expected_procedure(header, c.body)) << c.label;
    }
}

TEST(FieldListProcedures, BlankStoresEachTypesValue) {
    struct Case {
        FieldLayout field;
        const char* prefix;
        const char* default_date;
        std::vector<std::string> body;
    };
    // The type letter picks the value: C a SPACE of the field's length, N and F zero, D the
    // default date, L .T., while M and unknown letters give no line. Case counts, so 'c' is
    // unknown here. The date setting is copied as text; the row with %s%n would go wrong if it
    // were ever used as a format string.
    const Case cases[] = {
        {{"NAME", 'C', 20}, "M", "DATE()", {"STORE SPACE(LEN(NAME)) TO MNAME"}},
        {{"NAME", 'C', 20}, "", "DATE()", {"STORE SPACE(LEN(NAME)) TO NAME"}},
        {{"BALANCE", 'N', 10}, "M", "DATE()", {"STORE 0 TO MBALANCE"}},
        // A floating numeric field is a number all the same.
        {{"RATE", 'F', 8}, "M", "DATE()", {"STORE 0 TO MRATE"}},
        {{"JOINED", 'D', 8}, "M", "DATE()", {"STORE DATE() TO MJOINED"}},
        {{"JOINED", 'D', 8}, "MV", "CTOD('01/01/90')", {"STORE CTOD('01/01/90') TO MVJOINED"}},
        {{"JOINED", 'D', 8}, "M", "%s%n", {"STORE %s%n TO MJOINED"}},
        {{"ACTIVE", 'L', 1}, "M", "DATE()", {"STORE .T. TO MACTIVE"}},
        {{"NOTES", 'M', 10}, "M", "DATE()", {}},
        {{"ODD", 'X', 3}, "M", "DATE()", {}},
        {{"LOWER", 'c', 3}, "M", "DATE()", {}},
    };
    for (const Case& c : cases) {
        auto run = run_with_fields({c.field}, c.prefix);
        // Set after run_with_fields, which is given only the fields and the variable prefix, and
        // before the writer runs.
        std::snprintf(run->settings.default_date, sizeof run->settings.default_date, "%s",
                      c.default_date);
        EXPECT_EQ(procedure(*run, write_blank), expected_procedure(kBlankHeader, c.body))
            << c.field.name << " " << c.field.type;
    }
}

TEST(FieldListProcedures, Rec2bufCopiesEveryFieldButMemos) {
    // The type X, for which BLANK writes nothing, is still copied here; only the memo is left out.
    // With an empty prefix the field and its variable share one name.
    auto run = run_with_fields({{"NOTES", 'M', 10}, {"ODD", 'X', 3}, {"RATE", 'F', 8}}, "");
    EXPECT_EQ(procedure(*run, write_rec2buf),
              expected_procedure(kRec2bufHeader, {"STORE ODD TO ODD", "STORE RATE TO RATE"}));
}

// A name that fills all eleven bytes of its descriptor has no NUL; it must stop there.
TEST(FieldListProcedures, ElevenByteNameWithoutTerminatorStaysEleven) {
    // The second field shows that reading the full-length name neither runs on into what follows
    // nor disturbs the next descriptor. The prefix comes on top of the eleven bytes, so the
    // variable has twelve.
    auto run = run_with_fields({{"ABCDEFGHIJK", 'C', 5}, {"NEXT", 'C', 5}});
    EXPECT_EQ(procedure(*run, write_rec2buf),
              expected_procedure(kRec2bufHeader,
                                 {"STORE ABCDEFGHIJK TO MABCDEFGHIJK", "STORE NEXT TO MNEXT"}));
}

}  // namespace
