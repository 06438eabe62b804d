// EDITDATA, DISPSCRN, BLNKDISP and DISPDAT over format files held in memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "dbf_builder.h"
#include "format/format_rules.h"
#include "generator/format_procedures.h"
#include "generator/generator.h"
#include "generator/writer.h"
#include "procedure_text.h"

using namespace std::string_literals;

namespace {

// A short form of a field descriptor for the tests' tables. The length is an unsigned char, so 255
// is the widest field a row can ask for.
struct Field {
    const char* name;
    char type;
    unsigned char length;
};

// The data file of the worked example: CUSTOMER.DBF, variable prefix M.
std::unique_ptr<RunState> make_run(std::initializer_list<Field> fields = {
                                       {"NAME", 'C', 20},
                                       {"BALANCE", 'N', 10},
                                       {"JOINED", 'D', 8},
                                       {"ACTIVE", 'L', 1},
                                       {"NOTES", 'M', 10},
                                   }) {
    // Sets the alias and the fields but no variable or procedure prefix. The M in the expected
    // lines is therefore what a new RunState already holds, and a test that needs another prefix
    // must write it into the run itself.
    auto run = std::make_unique<RunState>();
    std::strcpy(run->alias_prefix, "CUSTOMER->");
    for (const Field& field : fields) {
        FieldDescriptor& descriptor = run->field_table.fields[run->field_table.count++];
        // strncpy pads a short name with NULs and stops at kFieldNameBytes, so a name that fills
        // the field is left without a terminator. The BLNKDISP test needs just that for
        // ABCDEFGHIJK.
        std::strncpy(descriptor.name, field.name, kFieldNameBytes);
        descriptor.type = field.type;
        descriptor.length = field.length;
    }
    return run;
}

// Must stay above the Procedure constants: they copy it while they are initialised, and objects in
// one source file are initialised in the order of their definitions.
const std::string kSeparator = std::string(48, '*') + "\n";

// Ties a body writer to the fixed lines around it. The body writer gives only what comes from the
// format file; head and tail are what the start and end functions must write on their own. Both
// are held with bare line feeds and go through crlf before they are compared.
struct Procedure {
    const char* name;
    FormatProcedure procedure;
    FormatBody writer;
    std::string head;  // with an empty procedure prefix
    std::string tail;
};

// Runs one procedure's writer over the format bytes, framed as the driver frames it;
// missing stands for a format file not found.
std::string run_writer(const Procedure& procedure, const RunState& run, const std::string& format,
                       bool missing = false) {
    StringSink sink;
    ProcedureWriter out(sink);
    // fmemopen needs a writable buffer even for reading, and the stream reads from this copy, so
    // the copy has to live until fclose.
    std::string copy = format;
    std::FILE* file = nullptr;
    if (!missing) {
        // An empty format file comes from tmpfile, since fmemopen may refuse a size of zero.
        // Passing the size explicitly is what lets NUL bytes in the format reach the writer as
        // data.
        file = copy.empty() ? std::tmpfile() : fmemopen(copy.data(), copy.size(), "r");
        EXPECT_NE(file, nullptr);
    }
    VariableNames names(run);
    write_format_procedure_start(run, out, procedure.procedure);
    // Without a file only the body is skipped. The start and end around it are written all the
    // same, so a missing format file still gives a complete procedure.
    if (file != nullptr) procedure.writer(run, names, out, file);
    write_format_procedure_end(out, procedure.procedure);
    if (file != nullptr) std::fclose(file);
    // The sink's bytes are read only after the flush, which must also report success, so that text
    // still held by the writer is not missed.
    EXPECT_TRUE(out.flush());
    return sink.bytes;
}

// READ belongs to the fixed end, not to the body, so EDITDATA has it even when no GET line was
// found.
const Procedure kEditdata{"EDITDATA", FormatProcedure::kEditdata, write_editdata,
                          "PROCEDURE EDITDATA\n**\n** EDIT BUFFER\n**\n", "READ\nRETURN\n" + kSeparator};
// CLEAR is part of the fixed opening and is there even when the body is empty.
const Procedure kDispscrn{"DISPSCRN", FormatProcedure::kDispscrn, write_dispscrn,
                          "PROCEDURE DISPSCRN\n**\n** DISPLAY SCREEN FOR FIELD LAYOUT\n**\nCLEAR\n",
                          "RETURN\n" + kSeparator};
const Procedure kBlnkdisp{"BLNKDISP", FormatProcedure::kBlnkdisp, write_blnkdisp,
                          "PROCEDURE BLNKDISP\n**\n** BLANK FIELD ON DISPLAY\n**\n", "RETURN\n" + kSeparator};
// The one tail without a separator: DISPDAT is the last of the four, and what comes after it is
// not part of the procedure.
const Procedure kDispdat{"DISPDAT", FormatProcedure::kDispdat, write_dispdat,
                         "PROCEDURE DISPDAT\n**\n** DISPLAY DATA IN RECORD\n**\n", "RETURN\n"};
// The order is that of the generated file. The test of the single reading joins the outputs in
// this order and compares them with the combined result.
const Procedure* const kProcedures[] = {&kEditdata, &kDispscrn, &kBlnkdisp, &kDispdat};

// The body between the procedure's fixed opening and closing lines, in file form.
std::string body(const Procedure& procedure, const RunState& run, const std::string& format) {
    // Cuts the fixed lines off so that the tables need to list only bodies.
    std::string text = run_writer(procedure, run, format);
    std::string head = crlf(procedure.head), tail = crlf(procedure.tail);
    // The size is tested first, so that head and tail cannot overlap in a short text and the
    // subtraction for the tail's position cannot wrap below zero.
    bool framed = text.size() >= head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
                  text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    EXPECT_TRUE(framed) << procedure.name << " is not framed by its fixed lines:\n" << text;
    // An unframed text is returned whole; the lengths for the cut below could be wrong for it. The
    // caller's own comparison then shows the text as well.
    if (!framed) return text;
    return text.substr(head.size(), text.size() - head.size() - tail.size());
}

// One format file and the four bodies it must give. An empty body means that the procedure writes
// nothing for that input, which is a result under test and not a gap in the table.
struct FormatCase {
    const char* name;
    std::string format;                                 // the format file's bytes
    std::string editdata, dispscrn, blnkdisp, dispdat;  // the bodies, line feeds for CR LF
};

// One row for each line of the worked example, each line a file of its own.
const FormatCase kWorkedExample[] = {
    {"1: a box", "@ 2,1 TO 10,60 DOUBLE\r\n", "", "@ 2,1 TO 10,60 DOUBLE\n", "", ""},
    {"2: a label", "@ 3,5 SAY 'Name'\r\n", "", "@ 3,5 SAY 'Name'\n", "", ""},
    {"3: a character GET with PICTURE", "@ 3,20 GET CUSTOMER->NAME PICTURE '@!'\r\n",
     "@ 3,20 GET MNAME PICTURE '@!'\n", "", "@ 3,20 SAY SPACE(LEN(CUSTOMER->NAME))\n",
     "@ 3,20 SAY CUSTOMER->NAME PICTURE '@!'\n"},
    {"4: a numeric GET", "@ 4,20 GET CUSTOMER->BALANCE\r\n", "@ 4,20 GET MBALANCE\n", "",
     "@ 4,20 SAY SPACE(10)   &&BALANCE\n", "@ 4,20 SAY CUSTOMER->BALANCE\n"},
    {"5: a date GET, alias in lower case", "@ 5,20 GET customer->JOINED\r\n", "@ 5,20 GET MJOINED\n", "",
     "@ 5,20 SAY SPACE(8)   &&JOINED\n", "@ 5,20 SAY customer->JOINED\n"},
    {"6: a logical GET", "@ 6,20 GET CUSTOMER->ACTIVE\r\n", "@ 6,20 GET MACTIVE\n", "",
     "@ 6,20 SAY SPACE(3)   &&ACTIVE\n", "@ 6,20 SAY CUSTOMER->ACTIVE\n"},
    {"7: a memo GET", "@ 7,20 GET CUSTOMER->NOTES\r\n", "@ 7,20 GET MNOTES\n", "",
     "@ 7,20 SAY SPACE(5)   &&NOTES\n", "@ 7,20 SAY CUSTOMER->NOTES\n"},
    {"8: a SAY of a field", "@ 8,5 SAY CUSTOMER->NAME\r\n", "", "@ 8,5 SAY MNAME\n", "", ""},
    {"9: a lower-case get", "@ 3,20 get CUSTOMER->NAME\r\n", "", "@ 3,20 get CUSTOMER->NAME\n", "", ""},
};

// The first capital S, G or T decides who uses a line. That explains the lower-case get in row 9:
// its first capital stop letter is the S within CUSTOMER, so DISPSCRN takes the line and copies
// it. No whole alias follows that S, so nothing is replaced.
TEST(FormatProcedures, WorkedExampleLineByLine) {
    auto run = make_run();
    for (const FormatCase& c : kWorkedExample) {
        EXPECT_EQ(body(kEditdata, *run, c.format), crlf(c.editdata)) << c.name;
        EXPECT_EQ(body(kDispscrn, *run, c.format), crlf(c.dispscrn)) << c.name;
        EXPECT_EQ(body(kBlnkdisp, *run, c.format), crlf(c.blnkdisp)) << c.name;
        EXPECT_EQ(body(kDispdat, *run, c.format), crlf(c.dispdat)) << c.name;
    }
}

// The same lines joined into one file must give the same bodies joined in order, so nothing found
// in one line may carry over to the next.
TEST(FormatProcedures, WorkedExampleAsOneFile) {
    auto run = make_run();
    FormatCase whole{"the nine lines", "", "", "", "", ""};
    for (const FormatCase& c : kWorkedExample) {
        whole.format += c.format;
        whole.editdata += c.editdata;
        whole.dispscrn += c.dispscrn;
        whole.blnkdisp += c.blnkdisp;
        whole.dispdat += c.dispdat;
    }
    EXPECT_EQ(run_writer(kEditdata, *run, whole.format),
              crlf(kEditdata.head + whole.editdata + kEditdata.tail));
    EXPECT_EQ(run_writer(kDispscrn, *run, whole.format),
              crlf(kDispscrn.head + whole.dispscrn + kDispscrn.tail));
    EXPECT_EQ(run_writer(kBlnkdisp, *run, whole.format),
              crlf(kBlnkdisp.head + whole.blnkdisp + kBlnkdisp.tail));
    EXPECT_EQ(run_writer(kDispdat, *run, whole.format), crlf(kDispdat.head + whole.dispdat + kDispdat.tail));
}

// Fills text up to the given length, and would also cut a text that is longer. The default fill is
// a lower-case x because it is no stop letter and so cannot change which procedure takes the line.
std::string padded(std::string text, std::size_t length, char fill = 'x') {
    text.resize(length, fill);
    return text;
}

// A 3000-character line: three reads, the first a SAY, the second a GET, the third neither.
const std::string kLongSay = padded("@ 1,1 SAY CUSTOMER->NAME ", 1022);
// 1022 characters, the size of one read. The line feed comes only after kLongRest, so 1022 + 1022
// + 956 = 3000 characters arrive as three pieces, and this GET begins exactly where the second
// piece does.
const std::string kLongGet = padded("@ 2,2 GET CUSTOMER->NOTES ", 1022);
const std::string kLongRest(956, 'x');
// What is left of the second piece behind "@ 2,2 GET CUSTOMER->NOTES ", which is 26 characters
// long.
const std::string kLongTail(1022 - 26, 'x');

TEST(FormatProcedures, HowTheFileIsRead) {
    // One CR before the line feed is dropped with it, and a further CR is kept as text, except in
    // BLNKDISP, which rebuilds the line from the field's name. Ctrl-Z ends the reading, but what
    // stands before it on the line still counts: CUSTOMER->BAL is used, matches no field and gives
    // the LEN form. The literal is split after \x1a because the A that follows would be read as
    // another hex digit. Rows with NUL bytes need the s suffix, or the string would end at the
    // first NUL.
    const FormatCase cases[] = {
        {"CR CR LF: a CR left at the end", "@ 3,5 SAY 'Name'\r\r\n@ 4,20 GET CUSTOMER->BALANCE\r\r\n",
         "@ 4,20 GET MBALANCE\r\n", "@ 3,5 SAY 'Name'\r\n", "@ 4,20 SAY SPACE(10)   &&BALANCE\n",
         "@ 4,20 SAY CUSTOMER->BALANCE\r\n"},
        {"no final line feed after a GET", "@ 3,5 SAY 'Name'\r\n@ 6,20 GET CUSTOMER->ACTIVE",
         "@ 6,20 GET MACTIVE\n", "@ 3,5 SAY 'Name'\n", "@ 6,20 SAY SPACE(3)   &&ACTIVE\n",
         "@ 6,20 SAY CUSTOMER->ACTIVE\n"},
        {"no final line feed after a box", "@ 2,1 TO 10,60", "", "@ 2,1 TO 10,60\n", "", ""},
        {"no final line feed after a SAY", "@ 8,5 SAY CUSTOMER->NAME", "", "@ 8,5 SAY MNAME\n", "", ""},
        {"Ctrl-Z in the middle", "@ 4,20 GET CUSTOMER->BALANCE\r\n\x1a@ 6,20 GET CUSTOMER->ACTIVE\r\n",
         "@ 4,20 GET MBALANCE\n", "", "@ 4,20 SAY SPACE(10)   &&BALANCE\n", "@ 4,20 SAY CUSTOMER->BALANCE\n"},
        {"Ctrl-Z inside a line",
         "@ 4,20 GET CUSTOMER->BAL\x1a"
         "ANCE\r\n",
         "@ 4,20 GET MBAL\n", "", "@ 4,20 SAY SPACE(LEN(CUSTOMER->BAL))\n", "@ 4,20 SAY CUSTOMER->BAL\n"},
        {"a 3000-character line is three lines", kLongSay + kLongGet + kLongRest + "\r\n",
         "@ 2,2 GET MNOTES " + kLongTail + "\n", "@ 1,1 SAY MNAME " + padded("", 1022 - 25) + "\n",
         "@ 2,2 SAY SPACE(5)   &&NOTES\n", "@ 2,2 SAY CUSTOMER->NOTES " + kLongTail + "\n"},
        {"percent signs are text", "@ 1,1 SAY '%s%n%d %%'\r\n@ 2,2 GET CUSTOMER->NAME PICTURE '%s%n'\r\n",
         "@ 2,2 GET MNAME PICTURE '%s%n'\n", "@ 1,1 SAY '%s%n%d %%'\n",
         "@ 2,2 SAY SPACE(LEN(CUSTOMER->NAME))\n", "@ 2,2 SAY CUSTOMER->NAME PICTURE '%s%n'\n"},
        {"NUL bytes are text", "\0@ 2,2 GET CUSTOMER->NAME\0PICTURE 'X'\r\n@ 3,3 SAY '\0'\r\n"s,
         "\0@ 2,2 GET MNAME\0PICTURE 'X'\n"s, "@ 3,3 SAY '\0'\n"s,
         "\0@ 2,2 SAY SPACE(LEN(CUSTOMER->NAME\0PICTURE))\n"s, "\0@ 2,2 SAY CUSTOMER->NAME\0PICTURE 'X'\n"s},
        {"empty file", "", "", "", "", ""},
        {"empty lines", "\r\n\r\n", "", "", "", ""},
    };
    auto run = make_run();
    for (const FormatCase& c : cases) {
        EXPECT_EQ(body(kEditdata, *run, c.format), crlf(c.editdata)) << c.name;
        EXPECT_EQ(body(kDispscrn, *run, c.format), crlf(c.dispscrn)) << c.name;
        EXPECT_EQ(body(kBlnkdisp, *run, c.format), crlf(c.blnkdisp)) << c.name;
        EXPECT_EQ(body(kDispdat, *run, c.format), crlf(c.dispdat)) << c.name;
    }
}

TEST(FormatProcedures, MissingFormatFileLeavesEmptyBodies) {
    auto run = make_run();
    // The empty format string is not used here; the last argument makes run_writer pass no file at
    // all.
    for (const Procedure* procedure : kProcedures)
        EXPECT_EQ(run_writer(*procedure, *run, "", true), crlf(procedure->head + procedure->tail))
            << procedure->name;
}

TEST(FormatProcedures, HeadersCarryTheProcedurePrefix) {
    auto run = make_run();
    std::strcpy(run->settings.procedure_prefix, "CU");
    for (const Procedure* procedure : kProcedures) {
        std::string expected = procedure->head;
        // Goes in at offset 10, right before the name, giving for example PROCEDURE CUEDITDATA.
        // The run without a format file keeps the bodies empty, so only the header can differ.
        expected.insert(std::strlen("PROCEDURE "), "CU");
        EXPECT_EQ(run_writer(*procedure, *run, "", true), crlf(expected + procedure->tail)) << procedure->name;
    }
}

// Holds bodies for EDITDATA and DISPSCRN only. These two put the variable prefix in place of the
// alias, while BLNKDISP and DISPDAT work on the record's field and keep the alias.
struct SubstitutionCase {
    const char* name;
    const char* alias;
    const char* variable_prefix;
    std::string line;
    std::string editdata, dispscrn;
};

TEST(FormatProcedures, AliasPrefixBecomesTheVariablePrefix) {
    // The search for the alias starts at the stop letter itself, not after the command word, so
    // GL->RATE becomes MRATE although its G is also the stop letter. Only the first match from
    // there is replaced; an alias in the coordinates before it, or a second one in a VALID clause,
    // stays. Letters match in either case, other bytes only when equal, and a T line is copied
    // without any search.
    const SubstitutionCase cases[] = {
        {"alias in mixed case", "CUSTOMER->", "M", "@ 3,20 GET CuStOmEr->NAME\n", "@ 3,20 GET MNAME\n", ""},
        {"only the first after the G", "CUSTOMER->", "M", "@ 3,20 GET CUSTOMER->NAME VALID CUSTOMER->NAME<>' '\n",
         "@ 3,20 GET MNAME VALID CUSTOMER->NAME<>' '\n", ""},
        {"only the first after the S", "CUSTOMER->", "M", "@ 8,5 SAY CUSTOMER->NAME+CUSTOMER->NOTES\n",
         "", "@ 8,5 SAY MNAME+CUSTOMER->NOTES\n"},
        {"an alias in the lead-in stays", "CUSTOMER->", "M", "@ customer->ROW,1 GET CUSTOMER->NAME\n",
         "@ customer->ROW,1 GET MNAME\n", ""},
        {"empty variable prefix", "CUSTOMER->", "", "@ 4,20 GET CUSTOMER->BALANCE\n",
         "@ 4,20 GET BALANCE\n", ""},
        {"four-character variable prefix", "CUSTOMER->", "MEMV", "@ 4,20 GET CUSTOMER->BALANCE\n",
         "@ 4,20 GET MEMVBALANCE\n", ""},
        {"alias cut short by the line end", "CUSTOMER->", "M", "@ 4,20 GET CUSTOMER-\n",
         "@ 4,20 GET CUSTOMER-\n", ""},
        {"alias beginning at the G itself", "GL->", "M", "@ 3,3 GL->RATE\n", "@ 3,3 MRATE\n", ""},
        {"alias beginning at the S itself", "SALES->", "M", "@ 2,2 SALES->AMOUNT\n", "", "@ 2,2 MAMOUNT\n"},
        {"letters of any case, other bytes exactly",
         "K\x9A"
         "NDE->",
         "M", "@ 1,1 GET K\x9AnDe->A+k\x81nde->B\n", "@ 1,1 GET MA+k\x81nde->B\n", ""},
        {"other bytes are not letters",
         "K\x9A"
         "NDE->",
         "M", "@ 1,1 GET K\x81NDE->A\n", "@ 1,1 GET K\x81NDE->A\n", ""},
        {"a T line is written as read", "CUSTOMER->", "M", "@ 1,1 TO customer->BOTTOM,5\n", "",
         "@ 1,1 TO customer->BOTTOM,5\n"},
    };
    for (const SubstitutionCase& c : cases) {
        auto run = make_run();
        // Both prefixes are replaced before the writers run, because run_writer builds its
        // VariableNames from the run on each call.
        std::strcpy(run->alias_prefix, c.alias);
        std::strcpy(run->settings.variable_prefix, c.variable_prefix);
        EXPECT_EQ(body(kEditdata, *run, c.line), crlf(c.editdata)) << c.name;
        EXPECT_EQ(body(kDispscrn, *run, c.line), crlf(c.dispscrn)) << c.name;
    }
}

// The line is given without its ending and the loop of each test adds it, so a CR written in a row
// comes on top of that ending.
struct LineCase {
    const char* name;
    std::string line;
    std::string output;
};

TEST(FormatProcedures, BlnkdispWidthsByTheFieldFound) {
    // The width comes from the field's type: numeric and date fields use their length, a logical
    // field gives 3 and a memo 5, whatever length the descriptor holds. Character fields, other
    // type letters and names not found fall back to SPACE(LEN(...)) around the token.
    auto run = make_run({
        {"NAME", 'C', 20},
        {"BALANCE", 'N', 10},
        {"JOINED", 'D', 8},
        {"NOTES", 'M', 10},
        {"BALANCE", 'D', 8},  // a second field of a name: the first one counts
        {"BIG", 'N', 255},
        {"ABCDEFGHIJK", 'L', 1},  // a name of all 11 bytes, no NUL after it
        {"AMOUNT", 'F', 12},
    });
    // The token is the word after the first blanks that follow the G, so 'Gross' and a GET
    // followed by a tab have none and give LEN(). To find the field, as many characters as the
    // alias has are cut off unseen: ten X's before JOINED still find JOINED, while ORDERS->JOINED
    // leaves INED and finds nothing. The name must then match in full and in case, so ABCDEFGHIJ
    // and ABCDEFGHIJKL both miss the field of eleven bytes.
    const LineCase cases[] = {
        {"first field of a name", "@ 4,20 GET CUSTOMER->BALANCE", "@ 4,20 SAY SPACE(10)   &&BALANCE"},
        {"widest numeric", "@ 1,1 GET CUSTOMER->BIG", "@ 1,1 SAY SPACE(255)   &&BIG"},
        {"name of 11 bytes", "@ 1,1 GET CUSTOMER->ABCDEFGHIJK", "@ 1,1 SAY SPACE(3)   &&ABCDEFGHIJK"},
        {"longer than any name", "@ 1,1 GET CUSTOMER->ABCDEFGHIJKL",
         "@ 1,1 SAY SPACE(LEN(CUSTOMER->ABCDEFGHIJKL))"},
        {"start of a name", "@ 1,1 GET CUSTOMER->ABCDEFGHIJ", "@ 1,1 SAY SPACE(LEN(CUSTOMER->ABCDEFGHIJ))"},
        {"other type letter", "@ 1,1 GET CUSTOMER->AMOUNT", "@ 1,1 SAY SPACE(LEN(CUSTOMER->AMOUNT))"},
        {"case counts in the name", "@ 5,20 GET CUSTOMER->joined", "@ 5,20 SAY SPACE(LEN(CUSTOMER->joined))"},
        {"alias of any case cut", "@ 5,20 GET cUsToMeR->JOINED", "@ 5,20 SAY SPACE(8)   &&JOINED"},
        {"the alias's length is cut, whatever it holds", "@ 5,20 GET XXXXXXXXXXJOINED",
         "@ 5,20 SAY SPACE(8)   &&JOINED"},
        {"another alias", "@ 5,20 GET ORDERS->JOINED", "@ 5,20 SAY SPACE(LEN(ORDERS->JOINED))"},
        {"token no longer than the alias", "@ 1,1 GET X", "@ 1,1 SAY SPACE(LEN(X))"},
        {"clauses after the token dropped", "@ 5,20 GET   CUSTOMER->JOINED   PICTURE '@D' VALID .T.",
         "@ 5,20 SAY SPACE(8)   &&JOINED"},
        {"CR and LF at the end removed", "@ 5,20 GET CUSTOMER->JOINED\r\r\n\r", "@ 5,20 SAY SPACE(8)   &&JOINED"},
        {"only the space is a blank", "@ 5,20 GET\tCUSTOMER->JOINED", "@ 5,20 SAY SPACE(LEN())"},
        {"the lead-in kept as it is", "  @ 5,20  GET CUSTOMER->NOTES", "  @ 5,20  SAY SPACE(5)   &&NOTES"},
        {"a G inside a text", "@ 1,1 say 'Gross'", "@ 1,1 say 'SAY SPACE(LEN())"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(body(kBlnkdisp, *run, c.line + "\r\n"), crlf(c.output + "\n")) << c.name;
}

TEST(FormatProcedures, DispdatKeepsOnlyTheClausesASayTakes) {
    // The three characters from the G on become SAY, even when fewer are left or they are not GET.
    // The line is then cut before the first RANGE, VALID or WHEN, in any case, that is a whole
    // word outside quotes, together with the blanks before it. Everything behind the cut goes,
    // including a later PICTURE. Only a space or the line's end bounds a word, so a tab before
    // RANGE, or a CR left after VALID, keeps the clause.
    const LineCase cases[] = {
        {"RANGE after PICTURE", "@ 5,20 GET ORDERS->QTY PICTURE '99999' RANGE 1,500",
         "@ 5,20 SAY ORDERS->QTY PICTURE '99999'"},
        {"VALID right after the field", "@ 3,20 GET CUSTOMER->NAME VALID CUSTOMER->NAME<>' '",
         "@ 3,20 SAY CUSTOMER->NAME"},
        {"WHEN in lower case, several blanks", "@ 3,20 GET CUSTOMER->NAME   when .T. PICTURE '@!'",
         "@ 3,20 SAY CUSTOMER->NAME"},
        {"clause word at the end", "@ 3,20 GET CUSTOMER->NAME Range", "@ 3,20 SAY CUSTOMER->NAME"},
        {"quoted RANGE stays", "@ 3,20 GET CUSTOMER->NAME PICTURE 'RANGE 1'",
         "@ 3,20 SAY CUSTOMER->NAME PICTURE 'RANGE 1'"},
        {"the other quote inside a text", "@ 3,20 GET CUSTOMER->NAME PICTURE \"X' VALID\" VALID .T.",
         "@ 3,20 SAY CUSTOMER->NAME PICTURE \"X' VALID\""},
        {"an open quote runs to the end", "@ 3,20 GET CUSTOMER->NAME PICTURE 'X RANGE 1",
         "@ 3,20 SAY CUSTOMER->NAME PICTURE 'X RANGE 1"},
        {"part of a name", "@ 3,20 GET CUSTOMER->RANGEX", "@ 3,20 SAY CUSTOMER->RANGEX"},
        {"a longer word", "@ 3,20 GET CUSTOMER->NAME RANGES 1", "@ 3,20 SAY CUSTOMER->NAME RANGES 1"},
        {"a tab is not a blank", "@ 3,20 GET CUSTOMER->NAME\tRANGE 1,5", "@ 3,20 SAY CUSTOMER->NAME\tRANGE 1,5"},
        {"CR CR LF: the CR left is not a blank", "@ 3,20 GET CUSTOMER->NAME VALID\r\r",
         "@ 3,20 SAY CUSTOMER->NAME VALID\r"},
        {"a PICTURE after RANGE dropped too", "@ 5,20 GET ORDERS->QTY RANGE 1,500 PICTURE '999'",
         "@ 5,20 SAY ORDERS->QTY"},
        {"GET ends the line", "@ 5,20 GET", "@ 5,20 SAY"},
        {"less than three characters from the G", "@ 5,20 GE", "@ 5,20 SAY"},
        {"the three characters from the G are replaced, whatever they are", "@ 5,20 Gxy CUSTOMER->NAME",
         "@ 5,20 SAY CUSTOMER->NAME"},
    };
    auto run = make_run();
    for (const LineCase& c : cases)
        EXPECT_EQ(body(kDispdat, *run, c.line + "\n"), crlf(c.output + "\n")) << c.name;
}

// Each procedure by its own stop letter: DISPSCRN's may be a T before the others' S or
// G. And the one reading that makes all four gives what each makes from a reading of
// its own.
TEST(FormatProcedures, EachProcedureByItsOwnStopLetter) {
    // DISPSCRN stops at T, S or G, the other three procedures only at S or G. One line can
    // therefore serve both sides: TO 5,5 GET CUSTOMER->NAME is copied unchanged into DISPSCRN and
    // is also a GET for the others. When S comes before G, the three GET procedures write nothing.
    // New rows belong above the last one, since its missing line feed would join it to the row
    // after it.
    const FormatCase cases[] = {
        {"a T before a GET", "@ 1,1 TO 5,5 GET CUSTOMER->NAME\r\n", "@ 1,1 TO 5,5 GET MNAME\n",
         "@ 1,1 TO 5,5 GET CUSTOMER->NAME\n", "@ 1,1 TO 5,5 SAY SPACE(LEN(CUSTOMER->NAME))\n",
         "@ 1,1 TO 5,5 SAY CUSTOMER->NAME\n"},
        {"a T before a SAY", "@ 1,1 TO 5,5 SAY CUSTOMER->BALANCE\r\n", "",
         "@ 1,1 TO 5,5 SAY CUSTOMER->BALANCE\n", "", ""},
        {"a SAY before a GET", "@ 2,2 SAY CUSTOMER->BALANCE GET CUSTOMER->BALANCE\r\n", "",
         "@ 2,2 SAY MBALANCE GET CUSTOMER->BALANCE\n", "", ""},
        {"a GET before a SAY", "@ 3,3 GET CUSTOMER->JOINED SAY 'x'\r\n", "@ 3,3 GET MJOINED SAY 'x'\n",
         "", "@ 3,3 SAY SPACE(8)   &&JOINED\n", "@ 3,3 SAY CUSTOMER->JOINED SAY 'x'\n"},
        {"a GET cut short by the line's end", "@ 4,4 GE\r\n", "@ 4,4 GE\n", "",
         "@ 4,4 SAY SPACE(LEN())\n", "@ 4,4 SAY\n"},
        {"a GET without a token", "@ 5,5 GET\r\n", "@ 5,5 GET\n", "", "@ 5,5 SAY SPACE(LEN())\n", "@ 5,5 SAY\n"},
        {"no stop letter", "* none here\r\n", "", "", "", ""},
        {"a T alone, without a line feed", "@ 6,6 TO 7,7", "", "@ 6,6 TO 7,7\n", "", ""},
    };
    auto run = make_run();
    std::string format;
    std::string expected;
    for (const FormatCase& c : cases) {
        EXPECT_EQ(body(kEditdata, *run, c.format), crlf(c.editdata)) << c.name;
        EXPECT_EQ(body(kDispscrn, *run, c.format), crlf(c.dispscrn)) << c.name;
        EXPECT_EQ(body(kBlnkdisp, *run, c.format), crlf(c.blnkdisp)) << c.name;
        EXPECT_EQ(body(kDispdat, *run, c.format), crlf(c.dispdat)) << c.name;
        format += c.format;  // the last, without its line feed, ends the file
    }
    // The reference is built from four separate readings of the joined format, one for each
    // procedure, through the body writers tested above.
    for (const Procedure* procedure : kProcedures) expected += run_writer(*procedure, *run, format);
    // The combined function opens the format file by the name in the settings, so here the bytes
    // have to be in a real file and not in memory.
    std::snprintf(run->settings.format_file_name, sizeof run->settings.format_file_name, "%s",
                  write_temp_file(temp_dir(), "ALL.FMT", format).c_str());
    // Any call means that the file just written could not be found, so the callback itself fails
    // the test.
    struct : GenerationReport {
        void format_file_missing(const char*) override { ADD_FAILURE() << "the format file is there"; }
    } report;
    StringSink sink;
    {
        // The inner block ends the writer's life before the bytes are compared, after flush has
        // been checked for success.
        auto out = std::make_unique<ProcedureWriter>(sink);
        VariableNames names(*run);
        write_textual_format_procedures(*run, names, *out, report);
        EXPECT_TRUE(out->flush());
    }
    EXPECT_EQ(sink.bytes, expected);
}

TEST(FormatRules, AliasComparedLetterByLetter) {
    struct AliasCase {
        const char* alias;
        std::string text;
        bool matches;
    };
    // Case is ignored for the letters A to Z only. '@' and '[' stand directly before and after
    // that range, and like the pair \x8E and \xAE they differ from their partners just in the bit
    // that separates upper from lower case, so a comparison that simply masked the bit would match
    // them wrongly. A text shorter than the alias does not match, and an empty alias matches at
    // once.
    const AliasCase cases[] = {
        {"CUSTOMER->", "CUSTOMER->NAME", true},
        {"CUSTOMER->", "customer->", true},
        {"CUSTOMER->", "CUSTOMER-", false},
        {"CUSTOMER->", "CUSTOMER\r>", false},  // '-' and CR differ only in the case bit
        {"A[->", "a{->", false},
        {"A@->", "a`->", false},
        {"\x8E->", "\xAE->", false},
        {"", "anything", true},
    };
    for (const AliasCase& c : cases) EXPECT_EQ(alias_at(c.text, 0, c.alias), c.matches) << c.alias;
}

}  // namespace
