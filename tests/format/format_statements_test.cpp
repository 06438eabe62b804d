// The format file read as dBase reads it: statements taken apart by the closed list,
// lines joined and cut, and the helpers the mended procedures lean on.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "format/format_statements.h"
#include "statement_difference.h"

namespace {

// Gives each kind a word, so that a failed comparison prints "screen" or "say/get" and not a bare
// enumerator value. The switch has no default; "?" is what a value outside the four enumerators
// would give.
const char* kind_name(StatementKind kind) {
    switch (kind) {
    case StatementKind::kOther: return "other";
    case StatementKind::kNotUnderstood: return "not understood";
    case StatementKind::kScreen: return "screen";
    case StatementKind::kSayGet: return "say/get";
    }
    return "?";
}

TEST(FormatStatement, TakesApartTheClosedListOfStatements) {
    // Every member after the kind defaults to an empty string, which stands for a part the
    // statement does not have. Rows for kOther and kNotUnderstood therefore give only the text and
    // the kind.
    struct Case {
        const char* text;
        StatementKind kind;
        const char* row = "";
        const char* column = "";
        const char* say = "";          // the SAY expression
        const char* say_picture = "";
        const char* get = "";          // the GET's name
        const char* get_picture = "";
        const char* say_part = "";
    };
    using K = StatementKind;
    // Expected parts are the source text as written, quotes and letter case included, without the
    // blanks around them: "@ ROW()+1 , COL()" gives the row "ROW()+1". The last column runs from
    // the @ through the SAY and its own PICTURE, stopping before the GET, and is empty when there
    // is no SAY. Blanks inside it stay, as in "@  7,16".
    const Case cases[] = {
        {"@ 7,5 SAY 'The first name is ' GET First_Name", K::kSayGet, "7", "5", "'The first name is '", "",
         "First_Name", "", "@ 7,5 SAY 'The first name is '"},
        {"@ 3,20 GET CUSTOMER->NAME PICTURE '@!'", K::kSayGet, "3", "20", "", "", "CUSTOMER->NAME", "'@!'"},
        {"@  7,16 SAY \"Zip \" GET zip PICT '99999-9999'", K::kSayGet, "7", "16", "\"Zip \"", "", "zip",
         "'99999-9999'", "@  7,16 SAY \"Zip \""},
        {"@ 2,1 TO 10,60 DOUBLE", K::kScreen, "2", "1"},
        {"@ 2,1 clear to 10,60", K::kScreen, "2", "1"},
        {"@ 2,1 TO 10,60 pane", K::kScreen, "2", "1"},
        {"@ 5,0 CLEA", K::kScreen, "5", "0"},
        {"@ 5,0", K::kScreen, "5", "0"},
        // Keywords in any case, longer ones from four letters on; quoted texts hold none.
        {"@ 1,2 say 'GET TO' pictu '@!' get x rang 1,9 vali x>0 when .T. mess 'a' erro 'b' colo 'W' func '!'",
         K::kSayGet, "1", "2", "'GET TO'", "'@!'", "x", "", "@ 1,2 say 'GET TO' pictu '@!'"},
        {"@ ROW()+1 , COL() SAY [a,b] + TRIM(CUSTOMER->NAME) GET M->X PICTURE \"999\"", K::kSayGet, "ROW()+1",
         "COL()", "[a,b] + TRIM(CUSTOMER->NAME)", "", "M->X", "\"999\"",
         "@ ROW()+1 , COL() SAY [a,b] + TRIM(CUSTOMER->NAME)"},
        {"@1,1SAY 'x'", K::kNotUnderstood},  // 1SAY is one word: no SAY keyword
        {"@ 1,1 SAY -1 * (2 + F(3, 'a')) .AND. .NOT. .T. $ x", K::kSayGet, "1", "1",
         "-1 * (2 + F(3, 'a')) .AND. .NOT. .T. $ x", "", "", "", "@ 1,1 SAY -1 * (2 + F(3, 'a')) .AND. .NOT. .T. $ x"},
        // A name after an alias is no keyword.
        {"@ 1,1 SAY CUST->COLOR", K::kSayGet, "1", "1", "CUST->COLOR", "", "", "", "@ 1,1 SAY CUST->COLOR"},
        {"@ 4,67 GET e:date PICT '99/99/99'", K::kSayGet, "4", "67", "", "", "e:date", "'99/99/99'"},
        // Outside the list.
        {"@ 1,1 SAY", K::kNotUnderstood},
        {"@ 1,1 GET", K::kNotUnderstood},
        {"@ 1 SAY 'x'", K::kNotUnderstood},
        {"@ ,1 SAY 'x'", K::kNotUnderstood},
        {"@ 1,1 SAY 'x' VALID .T.", K::kNotUnderstood},
        {"@ 1,1 GET X PICTURE '9' PICTURE '9'", K::kNotUnderstood},
        {"@ 1,1 GET X junk", K::kNotUnderstood},
        {"@ 1,1 GET X RANGE 5", K::kNotUnderstood},
        {"@ 1,1 GET X VALID", K::kNotUnderstood},
        {"@ 1,1 GET X SAY 'y'", K::kNotUnderstood},
        {"@ 1,1 TO 5", K::kNotUnderstood},
        {"@ 1,1 TO 5,5 DOUBLE PANEL", K::kNotUnderstood},
        {"@ 1,1 CLEAR junk", K::kNotUnderstood},
        {"@ 1,1 PICX 'a'", K::kNotUnderstood},
        {"@ (1,1 SAY 'x'", K::kNotUnderstood},
        {"@ 1,1) SAY 'x'", K::kNotUnderstood},
        {"@ 1,1 DOUBLE", K::kNotUnderstood},
        {"@ 3,1 SAY 'it''s'", K::kNotUnderstood},  // two quoted texts side by side
        {"@ 3,1 SAY NAME CITY", K::kNotUnderstood},
        {"@ 1,1 GET X RANGE 1,", K::kNotUnderstood},
        {"@ 1,1 SAY F(1,", K::kNotUnderstood},
        // Not @ statements.
        {"SET COLOR TO W+/N", K::kOther},
        {"", K::kOther},
        {"READ", K::kOther},
    };
    for (const Case& c : cases) {
        FormatStatement statement;
        parse_statement(c.text, statement);
        // Adds the statement's text to the message of every check that fails further down in this
        // round of the loop.
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(kind_name(statement.kind), kind_name(c.kind));
        // The parts are compared only for screen and say/get statements of the expected kind.
        // After a wrong kind they would just add failures to the one already reported, and for the
        // other two kinds the table states no parts.
        if (statement.kind != c.kind || c.kind == K::kOther || c.kind == K::kNotUnderstood) continue;
        EXPECT_EQ(statement.row, c.row);
        EXPECT_EQ(statement.column, c.column);
        EXPECT_EQ(statement.say_expression, c.say);
        // The flag is derived from the expected text: an empty string means no SAY. The table thus
        // cannot express a SAY present but empty, and it need not, since "@ 1,1 SAY" is not
        // understood at all. The GET's flag below works the same way.
        EXPECT_EQ(statement.has_say, *c.say != '\0');
        EXPECT_EQ(statement.say_picture, c.say_picture);
        EXPECT_EQ(statement.get_name, c.get);
        EXPECT_EQ(statement.has_get, *c.get != '\0');
        EXPECT_EQ(statement.get_picture, c.get_picture);
        EXPECT_EQ(statement.say_part, c.say_part);
    }
}

TEST(FormatStatement, TellsASayOfOneQuotedText) {
    // The second member is what the quotes hold, or nullptr when the SAY is anything but one
    // quoted text. In [a'b"c] the brackets are the quotes, so the two quote marks between them are
    // ordinary characters.
    const std::pair<const char*, const char*> cases[] = {
        {"@ 7,5 SAY 'The first name is ' GET X", "The first name is "},
        {"@ 7,5 SAY [a'b\"c] PICTURE '@!'", "a'b\"c"},
        {"@ 7,5 SAY 'a' + 'b'", nullptr},
        {"@ 7,5 SAY NAME", nullptr},
    };
    for (const auto& [text, inside] : cases) {
        FormatStatement statement;
        parse_statement(text, statement);
        ASSERT_EQ(statement.kind, StatementKind::kSayGet) << text;
        EXPECT_EQ(statement.say_is_text, inside != nullptr) << text;
        // The text itself is compared only where one is expected; for an expression such as 'a' +
        // 'b' the flag alone is checked.
        if (inside != nullptr) {
            EXPECT_EQ(statement.say_text, inside) << text;
        }
    }
}

// The mended bodies take such a PICTURE apart by what its quotes hold without looking again.
TEST(FormatStatement, TellsAGetPictureOfOneQuotedText) {
    // The flag must hold wherever the PICTURE stands among the clauses and whichever of the three
    // quotes it uses. '9' + '9' begins and ends with a quote and is still false, so looking at the
    // first and last characters would not be enough.
    const std::pair<const char*, bool> cases[] = {
        {"@ 7,5 GET X PICTURE '@Z 999'", true},
        {"@ 7,5 SAY 'a' GET X PICTURE [99] VALID X > 0", true},
        {"@ 7,5 GET X VALID X > 0 PICTURE \"@!\"", true},
        {"@ 7,5 GET X PICTURE '9' + '9'", false},
        {"@ 7,5 GET X PICTURE cPicture", false},
        {"@ 7,5 GET X", false},
        {"@ 7,5 GET X VALID 'a' $ X", false},  // a quoted text of another clause
        {"@ ROW(),5 GET X PICTURE '99'", true},
    };
    for (const auto& [text, is_text] : cases) {
        FormatStatement statement;
        parse_statement(text, statement);
        ASSERT_EQ(statement.kind, StatementKind::kSayGet) << text;
        EXPECT_EQ(statement.get_picture_is_text, is_text) << text;
    }
}

// Holds a copy of the statement's text, because the reader and the statement it filled are both
// gone by the time a test looks at the results.
struct ReadStatement {
    long line;
    StatementKind kind;
    std::string text;
};

// Runs a StatementReader over bytes in memory and collects what it returns until next() says
// false. The tests give whole files as string literals this way, with their own line ends and
// control bytes.
std::vector<ReadStatement> read_all(const std::string& bytes) {
    std::vector<ReadStatement> result;
    // fmemopen takes a pointer to writable memory, hence the copy. It must live as long as the
    // stream, which reads straight from it. The size passed leaves out the string's closing zero,
    // so the reader never meets that byte.
    std::string copy = bytes;
    std::FILE* file = fmemopen(copy.data(), copy.size(), "rb");
    EXPECT_NE(file, nullptr);
    // gtest's ASSERT macros cannot be used in a function that returns a value, so the failure is
    // recorded by EXPECT and the function leaves by hand before using a null stream.
    if (file == nullptr) return result;
    {
        // The inner block ends the reader's life before the file it reads from is closed.
        StatementReader reader(file);
        FormatStatement statement;
        while (reader.next(statement))
            result.push_back({statement.line, statement.kind, std::string(statement.text)});
    }
    std::fclose(file);
    return result;
}

TEST(StatementReader, JoinsContinuedLinesAndCutsComments) {
    auto statements = read_all(
        "* a comment ending in ;\r\n"
        "@ 1,1 SAY 'a;b' ;  && the label\r\n"
        "   GET NAME ;\r\n"
        "   PICTURE '@!'\r\n"
        "NOTE another;\r\n"
        "@ 2,1 SAY 'x' && GET Y\r\n"
        "\r\n"
        "@ 3,1 SAY 'x' GET\r\n"
        "@ 4,1 SAY &label\r\n"
        "@ 5,1 SAY 'R&D'\r\n"
        "@ 6,1 SAY 'last'");
    // An ASSERT, because the lines below index up to statements[8] and must not run on a shorter
    // vector.
    ASSERT_EQ(statements.size(), 9u);
    EXPECT_EQ(statements[0].kind, StatementKind::kOther);
    // A joined statement carries the number of its first line; the next statement is then numbered
    // 5, so the lines taken in by joining are still counted.
    EXPECT_EQ(statements[1].line, 2);
    // Joining drops the `;`, the comment after it and the next line's indent, and leaves one blank
    // between the pieces. The `;` inside 'a;b' is text and stays.
    EXPECT_EQ(statements[1].text, "@ 1,1 SAY 'a;b' GET NAME PICTURE '@!'");
    EXPECT_EQ(statements[1].kind, StatementKind::kSayGet);
    EXPECT_EQ(statements[2].line, 5);  // a comment is one line, whatever it ends with
    EXPECT_EQ(statements[2].kind, StatementKind::kOther);
    EXPECT_EQ(statements[3].line, 6);
    // The comment goes together with the blank before it, so the GET written inside it is not
    // read.
    EXPECT_EQ(statements[3].text, "@ 2,1 SAY 'x'");
    EXPECT_EQ(statements[4].line, 7);
    EXPECT_EQ(statements[4].kind, StatementKind::kOther);
    EXPECT_EQ(statements[5].kind, StatementKind::kNotUnderstood);
    EXPECT_EQ(statements[6].line, 9);
    EXPECT_EQ(statements[6].kind, StatementKind::kNotUnderstood);  // a macro
    EXPECT_EQ(statements[7].kind, StatementKind::kSayGet);          // & inside quotes
    EXPECT_EQ(statements[8].line, 11);
    // The last line has no line end and is still returned whole.
    EXPECT_EQ(statements[8].text, "@ 6,1 SAY 'last'");
}

TEST(StatementReader, OpenQuotesAndTheFileEnd) {
    // Lines end in a bare \n here, without \r. The escape \x1a stops at the '@' because that is no
    // hexadecimal digit, so the byte is Ctrl-Z followed by a statement. Ctrl-Z ends the file: what
    // follows it yields no statement.
    auto statements = read_all("@ 1,1 SAY 'open ;\n@ 2,1 SAY 'x' ;\n\x1a@ 3,1 SAY 'after Ctrl-Z'\n");
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].kind, StatementKind::kNotUnderstood);  // the quote never closes
    EXPECT_EQ(statements[1].line, 2);
    EXPECT_EQ(statements[1].kind, StatementKind::kSayGet);  // continued into the end of the file
    EXPECT_EQ(statements[1].text, "@ 2,1 SAY 'x'");
}

TEST(StatementReader, LinesAndStatementsPastTheLimitAreNotUnderstood) {
    std::string label(kStatementMax, 'x');
    // Eleven characters stand before the y's and one after them, so kStatementMax - 13 of them
    // make a statement of kStatementMax - 1 characters, which must still be read.
    std::string fits = "@ 1,1 SAY '" + std::string(kStatementMax - 13, 'y') + "'";
    ASSERT_EQ(fits.size(), kStatementMax - 1);
    auto statements = read_all("@ 1,1 SAY '" + label + "'\r\n" + fits + "\r\n" +
                               "@ 3,1 SAY '" + std::string(kStatementMax / 2, 'z') + "' ;\r\n" +
                               "+ '" + std::string(kStatementMax / 2, 'z') + "' ;\r\n" +
                               "GET X\r\n@ 6,1 GET Y\r\n");
    ASSERT_EQ(statements.size(), 4u);
    EXPECT_EQ(statements[0].line, 1);
    EXPECT_EQ(statements[0].kind, StatementKind::kNotUnderstood);
    EXPECT_EQ(statements[1].line, 2);
    EXPECT_EQ(statements[1].kind, StatementKind::kSayGet);
    EXPECT_EQ(statements[1].text.size(), kStatementMax - 1);
    EXPECT_EQ(statements[2].line, 3);
    EXPECT_EQ(statements[2].kind, StatementKind::kNotUnderstood);
    // The number 6 shows that the continued lines of the failed statement were all consumed and
    // counted.
    EXPECT_EQ(statements[3].line, 6);
    EXPECT_EQ(statements[3].text, "@ 6,1 GET Y");
}

// Nesting as deep as a statement can hold is read in one pass, on a stack that does not
// grow with it; a parenthesis left open or closed once too often still fails it.
TEST(FormatStatement, DeepNestingIsReadWhole) {
    // Repeats the opening piece, puts a 1 in the middle and closes as often: "(" at depth 2 gives
    // ((1)), and "F(1," at depth 2 gives F(1,F(1,1)).
    auto nested = [](const char* open, std::size_t depth, const char* close) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += open;
        text += "1";
        for (std::size_t i = 0; i < depth; ++i) text += close;
        return text;
    };
    // 32700 pairs around the 1 make 65401 characters, so the first case below is 65413 characters
    // long. Raising either constant may push a case past kStatementMax, which the loop checks
    // first.
    constexpr std::size_t kParentheses = 32700;
    constexpr std::size_t kCalls = 21000;  // A( is two characters
    const std::string row = nested("(", kParentheses, ")");
    struct Case {
        std::string text;
        StatementKind kind;
    };
    using K = StatementKind;
    const Case cases[] = {
        {"@ " + row + ",1 SAY 'x'", K::kSayGet},
        {"@ 1,1 SAY " + nested("A(", kCalls, ")"), K::kSayGet},
        {"@ 1,1 GET X VALID " + nested("F(1,", kCalls / 2, ")"), K::kSayGet},
        {"@ 1,1 SAY " + nested("(", kParentheses, ")") + ")", K::kNotUnderstood},
        {"@ 1,1 SAY (" + nested("A(", kCalls, ")"), K::kNotUnderstood},
        {"@ 1,1 SAY " + nested("A(", kCalls, ")") + " 2", K::kNotUnderstood},  // operands side by side
    };
    for (const Case& c : cases) {
        // A text over the limit would say nothing about nesting, so the test stops here if the
        // limit or the depths change and no longer agree.
        ASSERT_LE(c.text.size(), kStatementMax);
        FormatStatement statement;
        parse_statement(c.text, statement);
        // Only the first 40 characters go into the message; the whole text runs to tens of
        // thousands.
        EXPECT_STREQ(kind_name(statement.kind), kind_name(c.kind)) << c.text.substr(0, 40);
    }
    FormatStatement statement;
    parse_statement(cases[0].text, statement);
    // Being accepted is not enough: the row must come back with all its parentheses.
    EXPECT_EQ(statement.row, row);
}

// A line taken alone, as the checks of the textual rules read each line.
TEST(FormatStatement, ALineAlone) {
    struct Case {
        const char* line;
        bool alone;  // false: a `;` at its end continues the statement
        StatementKind kind = StatementKind::kOther;
    };
    using K = StatementKind;
    // A `;` continues the statement only as the last thing outside quotes and comments. It does so
    // before a trailing && comment, but not inside 'a;' nor at the end of the && comment itself.
    const Case cases[] = {
        {"@ 3,1 SAY \"Name \";", false},
        {"@ 3,1 SAY 'Name' ;   && the label", false},
        {"@ 3,1 SAY 'a;'", true, K::kSayGet},
        {"@ 3,1 SAY 'a'  && no;", true, K::kSayGet},
        {"* a comment ;", true},  // a comment is one line
        {"NOTE GET X ;", true},
        {"@ 3,1 SAY &label", true, K::kNotUnderstood},
        {"@ 3,1 SAY 'x' GET y VALID y > lo .AND. y < hi RANGE 1, top", true, K::kSayGet},
    };
    for (const Case& c : cases) {
        FormatStatement statement;
        // The line number belongs to the caller: parse_line is given the text alone and must leave
        // the number as it was, which the check for 7 below confirms.
        statement.line = 7;
        PaddedLine line(c.line);
        EXPECT_EQ(parse_line(line.view(), statement), c.alone) << c.line;
        // When the statement continues on the next line, the table states no kind, and the kOther
        // such rows hold is only the member's default.
        if (!c.alone) continue;
        EXPECT_EQ(statement.kind, c.kind) << c.line;
        EXPECT_EQ(statement.line, 7) << c.line;
    }
    // The mark may follow blanks and NOTE may be in any case, but NOTE has to be a whole word:
    // NOTES = 1 is not a comment.
    EXPECT_TRUE(is_comment_line("   * x"));
    EXPECT_TRUE(is_comment_line("note x"));
    EXPECT_FALSE(is_comment_line("NOTES = 1"));

    FormatStatement statement;
    PaddedLine clauses("@ 3,1 GET y PICTURE '99' VALID y > lo WHEN .T. RANGE 1, top");
    ASSERT_TRUE(parse_line(clauses.view(), statement));
    // Only VALID, WHEN and RANGE count as read clauses here; the PICTURE between them is left out.
    // They keep the order they are written in, without their keywords, and both bounds of the
    // RANGE stay together as one text.
    ASSERT_EQ(statement.read_clause_count, 3u);
    EXPECT_EQ(statement.read_clauses[0], "y > lo");
    EXPECT_EQ(statement.read_clauses[1], ".T.");
    EXPECT_EQ(statement.read_clauses[2], "1, top");
}

TEST(FormatStatementHelpers, PicturesAndNumbers) {
    PictureParts parts;
    // The function runs from the @ to the first blank and the template is what follows that blank.
    // A picture without an @ is all template, and one without a blank after its function has an
    // empty template.
    ASSERT_TRUE(split_picture("'@Z 9999999.99'", parts));
    EXPECT_EQ(parts.function, "@Z");
    EXPECT_EQ(parts.tmpl, "9999999.99");
    ASSERT_TRUE(split_picture("\"@!\"", parts));
    EXPECT_EQ(parts.function, "@!");
    EXPECT_EQ(parts.tmpl, "");
    ASSERT_TRUE(split_picture("[999]", parts));
    EXPECT_EQ(parts.function, "");
    EXPECT_EQ(parts.tmpl, "999");
    // The template must point into the caller's string even when it is empty or blank, since its
    // end is measured from the start of that string. For '@Z  ', six characters with its quotes,
    // the end is at offset 5, the closing quote; for '' it is at offset 1.
    for (const char* blank : {"''", "\"  \"", "[@Z]", "'@Z  '"}) {
        ASSERT_TRUE(split_picture(blank, parts)) << blank;
        EXPECT_TRUE(parts.template_blank) << blank;
        // Where a template would go: inside the quotes, after the function's blank.
        EXPECT_EQ(parts.tmpl.data() + parts.tmpl.size() - blank, std::string_view(blank).size() - 1) << blank;
    }
    EXPECT_FALSE(split_picture("cPicture", parts));
    // Quotes at both ends do not make one text: the first quote closes before the +.
    EXPECT_FALSE(split_picture("'9'+'9'", parts));

    // Leading zeros are allowed, but there must be at least one digit and nothing that needs
    // working out.
    EXPECT_TRUE(is_number("007"));
    EXPECT_FALSE(is_number(""));
    EXPECT_FALSE(is_number("1+1"));
}

// The plain shapes' one pass against the general parser: every line it takes must be
// the very statement the general parser makes of it, each read into what an earlier
// line left. Returns whether it took the line.
bool taken_alike(const std::string& written) {
    PaddedLine padded(written);
    std::string_view line = padded.view();
    // Both statements start from the same leftovers, so a part that one parser resets and the
    // other forgets shows up as a difference. Fresh statements could hide this, as an untouched
    // part would already be empty.
    FormatStatement plain = statement_left_over(), full = statement_left_over();
    plain.line = full.line = 7;
    bool taken = parse_plain_line(line, plain);
    if (!taken) return false;
    // True means the statement ends on this line. The one pass must therefore never take a line
    // that a `;` continues.
    EXPECT_TRUE(parse_line_in_full(line, full)) << line;
    EXPECT_EQ(statement_difference(plain, full), "") << line;
    return true;
}

// The expected column matters as much as the comparison: if the one pass stopped taking a common
// shape, the general parser would still give the right statement and nothing else here would
// notice.
TEST(PlainStatements, TakesTheCommonShapesAsTheGeneralParserDoes) {
    struct Case {
        const char* line;
        bool taken;  // the one pass takes it, rather than leaving it to the general parser
    };
    // False does not mean a bad statement. SAY 'a' + 'b' is a good one that the one pass leaves
    // alone, just as it leaves alone "@ 1,1 GET x junk", which is not understood. A * comment is
    // taken, whereas NOTE and && are left.
    const Case cases[] = {
        {"@ 2,2 SAY 'Zipc035     '", true},
        {"  @ 2,16 GET BENCH->ZIPC035  \r", true},
        {"@ 7,16 GET BENCH->CITY065 PICTURE '9999999.99' RANGE 0,9999999", true},
        {"@ 7,16 get bench->city065 pict \"99\" rang 0 , 9 vali .NOT. EMPTY(BENCH->CITY065)", true},
        {"@ 3,60 SAY BENCH->PRIC092", true},
        {"@ 3,60 SAY name PICTURE '@!' GET name", true},
        {"@\t1 ,\t0 TO 22,79 DOUBLE", true},
        {"@ 20,1 TO 20,78", true},
        {"@ 1,0 clear", true},
        {"@ 1,0 CLEA TO 5,5 pane", true},
        {"@ 5,0", true},
        {"* Screen 1: entry; of & the name details ;", true},
        {"", true},
        {" \t\r", true},
        {"@ 1,1 SAY [a'b\"c] GET x MESSAGE 'm' ERROR \"e\" WHEN x > 0 COLOR 'W+/N' FUNCTION '!'", true},
        {"@ 1,1 SAY 'GET TO'GET x", true},
        {"@ 4,67 GET e:date PICT '99/99/99'", true},
        {"@ 1,1 SAY 'R&D'", true},
        {"@ 1,1 SAY ''", true},
        // Left to the general parser, which reads them in full.
        {"@ 1,1 SAY 'a' ;", false},
        {"@ 1,1 SAY 'a' ;  && continued", false},
        {"@ 1,1 SAY 'a' && a comment", false},
        {"@ 1,1 SAY &label", false},
        {"@ 1,1 GET &name", false},
        {"@ 1,1 GET x VALID &check", false},
        {"@ 1,1 GET x VALID 'a&b' = x", false},
        {"@ 1,1 GET x VALID F(x,'a&b')", false},
        // A clause's value read in one pass where it ends at a keyword or the line's end.
        {"@ 1,1 GET x VALID EMPTY (x) PICTURE '9'", true},
        {"@ 1,1 GET x VALID PICT->X > 0", true},  // beside the arrow a keyword is a name
        {"@ 1,1 GET x VALID x = y->PICT", true},
        {"@ 1,1 GET x VALID F(SAY) WHEN .T.", true},  // inside parentheses no keyword ends it
        {"@ 1,1 GET x VALID x $ 'ABC' MESSAGE 'm'", true},
        {"@ 1,1 GET x VALID .PICT. .AND. y", false},
        {"@ 1,1 GET x VALID 1.SAY", false},
        {"@ 1,1 GET x VALID 'a' 'b'", false},
        {"@ 1,1 GET x VALID x,y", false},
        {"@ 1,1 SAY 'open", false},
        {"@ 1,1 GET x'y", false},
        {"@ ROW()+1,COL() SAY 'x'", false},
        {"@ 1.5,2 SAY 'x'", false},
        {"@ 1,2x SAY 'x'", false},
        {"@1,1SAY 'x'", false},
        {"@ 1,1 SAY -1", false},
        {"@ 1,1 SAY TRIM(name)", false},
        {"@ 1,1 SAY 'a' + 'b'", false},
        {"@ 1,1 SAY 'it''s'", false},
        {"@ 1,1 SAY A->B->C", false},
        {"@ 1,1 SAY TO", false},
        {"@ 1,1 SAY TO->X", true},
        {"@ 1,1 SAY PICT->X PICT '9'", true},
        {"@ 1,1 SAY x PICTURE cPic", false},
        {"@ 1,1 SAY", false},
        {"@ 1,1 GET", false},
        {"@ 1,1 GET x junk", false},
        {"@ 1,1 GET x RANGE 5", false},
        {"@ 1,1 GET x RANGE -5,5", true},  // a value of another kind, checked as the general parser checks it
        {"@ 1,1 GET x PICTURE '9' PICTURE '9'", false},
        {"@ 1,1 GET x VALID", false},
        {"@ 1,1 GET x SAY 'y'", false},
        {"@ 1,1 TO 5", false},
        {"@ 1,1 TO 5,5 DOUBLE PANEL", false},
        {"@ 1,1 CLEAR junk", false},
        {"@ 1,1 DOUBLE", false},
        {"@ 1,1 SAYX 'x'", false},
        {"SET COLOR TO W+/N", false},
        {"NOTE x", false},
        {"&& x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(taken_alike(c.line), c.taken);
    }
}

// Statements made from the pieces of the closed list and from what lies just outside
// it, each whole and cut short at every byte, read both ways.
TEST(PlainStatements, GeneratedStatementsComeOutAsTheGeneralParserMakesThem) {
    std::vector<std::string> keywords;
    // Adds each abbreviation of a word from one letter too short up to the full word, in capitals,
    // small and mixed letters, and then the word with an S too many. PICTURE gives PIC, PICT and
    // so on to PICTURE, then PICTURES; SAY, being shorter than four letters, starts at SA.
    auto spellings = [&](std::string word) {
        std::size_t shortest = word.size() < 4 ? word.size() : 4;
        for (std::size_t length = shortest - 1; length <= word.size(); ++length) {
            std::string cut = word.substr(0, length);
            std::string lower, mixed;
            for (std::size_t i = 0; i < cut.size(); ++i) {
                // The arithmetic is right for capital letters only, so the words passed in must be
                // written in capitals.
                lower += static_cast<char>(cut[i] - 'A' + 'a');
                mixed += i % 2 == 0 ? cut[i] : static_cast<char>(cut[i] - 'A' + 'a');
            }
            keywords.insert(keywords.end(), {cut, lower, mixed});
        }
        keywords.push_back(word + "S");
    };
    for (const char* word : {"SAY", "GET", "TO", "CLEAR", "PICTURE", "RANGE", "VALID", "WHEN", "COLOR", "ERROR",
                             "MESSAGE", "FUNCTION", "DOUBLE", "PANEL"})
        spellings(word);
    // The empty piece glues neighbours together, as in "@1" or "1,2", and the one with \r puts a
    // carriage return in the middle of a line.
    const std::vector<std::string> blanks = {" ", "  ", "\t", " \r ", ""};
    // Good and bad values are mixed on purpose: open quotes, lone parentheses, a macro, half an
    // arrow, a keyword used as a name and a byte above 127. They are also drawn for the row and
    // the column.
    const std::vector<std::string> values = {
        "1", "007", "12", "1.5", "-1", "x", "BENCH->ZIPC035", "bench->say", "M->X", "e:date", "'text'", "\"a'b\"",
        "[a\"b]", "''", "'a&b'", "'open", "[", "F(1,(2))", "(x", "x)", ".T.", ".NOT. EMPTY(BENCH->X)", "x > 0",
        "0,9999999", "1 , 2", "1,", ",2", "&m", "a;b", "->", "x->", "_a", "\xC4z", "a b", "'a' + x", "TO", "1x"};
    // The seed is fixed, so a line that fails comes up again on every run of the same build.
    std::mt19937 random(26);
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    for (int round = 0; round < 4000; ++round) {
        std::string line = pick(blanks) + "@" + pick(blanks) + pick(values) + pick(blanks) + "," + pick(blanks) +
                           pick(values);
        // Adds none to four clauses in any order, repeats included, so most orders the closed list
        // forbids can come up too.
        for (int part = static_cast<int>(random() % 5); part > 0; --part) {
            line += pick(blanks).empty() ? " " : pick(blanks);
            line += pick(keywords);
            // One keyword in four gets no value, so a clause may be followed directly by the next
            // one or by the line's end.
            if (random() % 4 != 0) line += (pick(blanks).empty() ? " " : pick(blanks)) + pick(values);
        }
        // About one line in eight gets an ending that continues it, starts a comment or adds
        // blanks.
        if (random() % 8 == 0) line += pick({" ;", " && note", ";", "  "});
        // Cuts from nothing to the whole line fall inside quotes, keywords, arrows and numbers.
        // The result is ignored because a line may be taken or left; only a taken line that
        // differs from the general parser's statement is a failure.
        for (std::size_t length = 0; length <= line.size(); ++length) taken_alike(line.substr(0, length));
    }
}

}  // namespace
