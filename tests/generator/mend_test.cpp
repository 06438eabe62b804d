// The mend's names, and its four bodies written from one reading of the format file
// however large they grow.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "child.h"
#include "generator/mend.h"
#include "format/variable_names.h"
#include "procedure_fixture.h"

namespace {

std::unique_ptr<RunState> customer_run(const char* alias_prefix = "CUSTOMER->") {
    auto run = run_with_fields({{"NAME", 'C', 20}, {"City", 'C', 15}, {"NOTES", 'M', 10}, {"AMOUNT", 'N', 8, 2}});
    std::snprintf(run->alias_prefix, sizeof run->alias_prefix, "%s", alias_prefix);
    return run;
}

TEST(VariableNames, WhatAGetNames) {
    using N = VariableNames::Names;
    struct Case {
        const char* token;
        N names;
        int field;
    };
    const Case cases[] = {
        {"NAME", N::kField, 0},           {"name", N::kField, 0},
        {"CUSTOMER->NAME", N::kField, 0}, {"customer->city", N::kField, 1},
        {"CUSTOMER->NOTES", N::kField, 2},
        {"M->NAME", N::kVariable, -1},    {"m->mname", N::kVariable, -1},
        {"RATES->RATE", N::kVariable, -1}, {"CUST->NAME", N::kVariable, -1},
        {"MTOTAL", N::kVariable, -1},
        {"CUSTOMER->TOWN", N::kLeftOut, -1}, {"e:date", N::kLeftOut, -1},
        {"M->2X", N::kLeftOut, -1},       {"RATES->a-b", N::kLeftOut, -1},
        {"ABCDEFGHIJK", N::kLeftOut, -1}, {"x-y", N::kLeftOut, -1},
    };
    auto run = customer_run();
    VariableNames names(*run);
    for (const Case& c : cases) {
        VariableNames::Target target = names.get_target(c.token);
        EXPECT_EQ(static_cast<int>(target.names), static_cast<int>(c.names)) << c.token;
        EXPECT_EQ(target.field, c.field) << c.token;
    }
    EXPECT_EQ(names.field_reference(1), "CUSTOMER->CITY");
    EXPECT_EQ(names.variable(1), "MCity");
}

TEST(VariableNames, AFileNameThatIsNoDbaseNameWritesFieldsAlone) {
    for (const char* alias : {"my-data->", "2019->", "LONGERTHAN10->", "\x82t\x82->"}) {
        auto run = customer_run(alias);
        VariableNames names(*run);
        EXPECT_EQ(names.field_reference(0), "NAME") << alias;
        std::string token = std::string(alias) + "NAME";
        EXPECT_EQ(static_cast<int>(names.get_target(token).names), static_cast<int>(VariableNames::Names::kField))
            << alias;
    }
}

TEST(VariableNames, SayExpressionsMoveOntoTheVariables) {
    const std::pair<const char*, const char*> cases[] = {
        {"NAME", "MNAME"},
        {"TRIM(CUSTOMER->NAME) + ', ' + city", "TRIM(MNAME) + ', ' + MCity"},
        {"'NAME' + [CITY] + \"AMOUNT\"", "'NAME' + [CITY] + \"AMOUNT\""},
        {"M->NAME + RATES->NAME", "M->NAME + RATES->NAME"},
        {"NOTES + CUSTOMER->NOTES", "NOTES + CUSTOMER->NOTES"},  // a memo field has no variable
        {"NAME(1) .AND. .T.", "NAME(1) .AND. .T."},              // a function of that name
        {"AMOUNT*2", "MAMOUNT*2"},
        {"NAMES + XNAME + NAME_", "NAMES + XNAME + NAME_"},
    };
    auto run = customer_run();
    VariableNames names(*run);
    for (const auto& [expression, expected] : cases) {
        std::string result;
        names.append_with_variables(expression, result);
        EXPECT_EQ(result, expected) << expression;
    }
}

// The variables under --mend: unique in their first 10 characters among the fields'
// names and each other, ADDREC's and EDIT's own after them.
TEST(VariableNames, VariablesThatNeverMeetAFieldOrEachOther) {
    struct Case {
        const char* prefix;
        std::vector<FieldLayout> fields;
        std::vector<std::string> variables;  // "" for a field without one
        std::vector<std::string> own;        // OPTION, CORRECT, RECN as named
        std::vector<std::string> changes;
    };
    const std::vector<std::string> kOwn = {"OPTION", "CORRECT", "RECN"};
    const Case cases[] = {
        {"M", {{"FIRST_NAME", 'C', 10}}, {"MFIRST_NAME"}, kOwn, {}},
        {"m", {{"first_name", 'C', 10}}, {"MFIRST_NAME"}, kOwn, {}},
        {"M", {{"CUSTNAME01", 'C', 10}, {"CUSTNAME02", 'C', 10}}, {"MCUSTNAME01", "MCUSTNAME1"}, kOwn,
         {"CUSTNAME02 -> MCUSTNAME1"}},
        // A field's name is taken before any variable.
        {"M", {{"CUSTNAME01", 'C', 10}, {"CUSTNAME02", 'C', 10}, {"MCUSTNAME1", 'C', 10}},
         {"MCUSTNAME01", "MCUSTNAME2", "MMCUSTNAME1"}, kOwn, {"CUSTNAME02 -> MCUSTNAME2"}},
        {"", {{"NAME", 'C', 10}}, {"NAME1"}, kOwn, {"NAME -> NAME1"}},
        {"", {{"OPTION", 'C', 1}}, {"OPTION1"}, {"OPTION2", "CORRECT", "RECN"},
         {"OPTION -> OPTION1", "OPTION -> OPTION2 (ADDREC and EDIT)"}},
        {"M", {{"CORRECT", 'C', 1}, {"RECN", 'N', 5}}, {"MCORRECT", "MRECN"}, {"OPTION", "CORRECT1", "RECN1"},
         {"CORRECT -> CORRECT1 (ADDREC and EDIT)", "RECN -> RECN1 (ADDREC and EDIT)"}},
        // Ten numbered names later the number takes two characters.
        {"",
         {{"A", 'C', 1}, {"A1", 'C', 1}, {"A2", 'C', 1}, {"A3", 'C', 1}, {"A4", 'C', 1}, {"A5", 'C', 1},
          {"A6", 'C', 1}, {"A7", 'C', 1}, {"A8", 'C', 1}, {"A9", 'C', 1}},
         {"A10", "A11", "A21", "A31", "A41", "A51", "A61", "A71", "A81", "A91"}, kOwn,
         {"A -> A10", "A1 -> A11", "A2 -> A21", "A3 -> A31", "A4 -> A41", "A5 -> A51", "A6 -> A61", "A7 -> A71",
          "A8 -> A81", "A9 -> A91"}},
        // Alike in their first 10 characters once the prefix is there.
        {"M", {{"ABCDEFGHIJ", 'C', 1}, {"ABCDEFGHIK", 'C', 1}, {"ABCDEFGHIL", 'C', 1}},
         {"MABCDEFGHIJ", "MABCDEFGH1", "MABCDEFGH2"}, kOwn,
         {"ABCDEFGHIK -> MABCDEFGH1", "ABCDEFGHIL -> MABCDEFGH2"}},
        {"MM", {{"ABCDEFGHIJ", 'C', 1}, {"ABCDEFGHIK", 'C', 1}},
         {"MMABCDEFGHIJ", "MMABCDEFG1"}, kOwn, {"ABCDEFGHIK -> MMABCDEFG1"}},
        // No variable for a memo field or a name that is no dBase name.
        {"M", {{"NOTES", 'M', 10}, {"marker-col", 'C', 5}, {"", 'C', 5}, {"NAME", 'C', 5}},
         {"", "", "", "MNAME"}, kOwn, {"marker-col: no dBase name, left out", "field 3: no dBase name, left out"}},
    };
    for (const Case& c : cases) {
        auto run = run_with_fields(c.fields, c.prefix);
        std::snprintf(run->alias_prefix, sizeof run->alias_prefix, "CUSTOMER->");
        run->settings.mend = true;
        VariableNames names(*run);
        SCOPED_TRACE(std::string("prefix '") + c.prefix + "', first field " + c.fields[0].name);
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            int field = static_cast<int>(i);
            EXPECT_EQ(names.has_variable(field) ? names.variable(field) : "", c.variables[i]) << i;
        }
        EXPECT_EQ(std::vector<std::string>({names.own_option(), names.own_correct(), names.own_recn()}), c.own);
        EXPECT_EQ(names.changes(), c.changes);
    }
}

// Without --mend the variables are the prefix and the name as they stand.
TEST(VariableNames, WithoutTheMendTheVariablesAreThePrefixAndTheName) {
    auto run = run_with_fields({{"NAME", 'C', 10}, {"name", 'C', 5}, {"marker-col", 'C', 5}, {"OPTION", 'C', 1}}, "");
    VariableNames names(*run);
    EXPECT_EQ(names.variable(1), "name");
    EXPECT_TRUE(names.has_variable(2));
    EXPECT_EQ(names.variable(2), "marker-col");
    EXPECT_EQ(names.own_option(), "OPTION");
    EXPECT_TRUE(names.changes().empty());
}

std::string mended(const RunState& run) {
    struct Report final : GenerationReport {
        void format_file_missing(const char*) override { ++missing; }
        int missing = 0;
    } report;
    std::string file = written([&](ProcedureWriter& out) { write_mended_format_procedures(run, VariableNames(run), out, report); });
    EXPECT_EQ(report.missing, 0);
    return file;
}

// The four procedures of a format file of `count` copies of one SAY and GET.
std::string expected_bodies(int count) {
    auto repeated = [&](const std::string& line) {
        std::string text;
        for (int i = 0; i < count; ++i) text += line + "\n";
        return text;
    };
    return crlf("PROCEDURE EDITDATA\n**\n** EDIT BUFFER\n**\n" + repeated("@ 3,5 SAY 'Name' GET MNAME") +
                "READ\nRETURN\n" + kSeparatorLine + "\nPROCEDURE DISPSCRN\n**\n** DISPLAY SCREEN FOR FIELD LAYOUT\n"
                "**\nCLEAR\n" + repeated("@ 3,5 SAY 'Name'") + "RETURN\n" + kSeparatorLine +
                "\nPROCEDURE BLNKDISP\n**\n** BLANK FIELD ON DISPLAY\n**\n" +
                repeated("@ 3,10 SAY SPACE(LEN(CUSTOMER->NAME))") + "RETURN\n" + kSeparatorLine +
                "\nPROCEDURE DISPDAT\n**\n** DISPLAY DATA IN RECORD\n**\n" + repeated("@ 3,10 SAY CUSTOMER->NAME") +
                "RETURN\n");
}

std::unique_ptr<RunState> run_with_repeated_format(int count) {
    auto run = customer_run();
    std::string format;
    for (int i = 0; i < count; ++i) format += "@ 3,5 SAY 'Name' GET CUSTOMER->NAME\r\n";
    std::string path = write_temp_file(temp_dir(), "CUSTOMER.FMT", format);
    std::snprintf(run->settings.format_file_name, sizeof run->settings.format_file_name, "%s", path.c_str());
    return run;
}

// Bodies far past what is held in memory go through a temporary file and come back whole.
TEST(MendedProcedures, LargeBodiesComeBackWhole) {
    for (int count : {1, 2000, 20000}) {
        auto run = run_with_repeated_format(count);
        EXPECT_TRUE(mended(*run) == expected_bodies(count)) << count << " statements";
    }
}

// Without a temporary file to hold them, the later bodies read the format file again.
TEST(MendedProcedures, WithoutATemporaryFileTheFormatFileIsReadAgain) {
    auto run = run_with_repeated_format(20000);
    std::string answer = run_in_child(false, [&]() -> std::string {
        int lowest_free = dup(0);
        if (lowest_free < 0) return "no descriptor to start with";
        close(lowest_free);
        // The format file takes the last descriptor, and nothing is left for tmpfile().
        rlimit limit{static_cast<rlim_t>(lowest_free + 1), static_cast<rlim_t>(lowest_free + 1)};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return "cannot lower the descriptor limit";
        std::FILE* taken = std::fopen("/dev/null", "r");
        std::FILE* spill = std::tmpfile();
        bool refused = taken != nullptr && spill == nullptr;
        if (spill != nullptr) std::fclose(spill);
        if (taken != nullptr) std::fclose(taken);
        if (!refused) return "tmpfile() does not fail with the last descriptor taken";
        return mended(*run) == expected_bodies(20000) ? "" : "the bodies differ";
    });
    EXPECT_EQ(answer, "");
}

}  // namespace

namespace {

// A number's GET without a template gets the field's, so that it offers the decimals
// and no more digits than the field holds.
TEST(MendedProcedures, NumbersGetTheirFieldsTemplate) {
    auto run = run_with_fields({{"BALANCE", 'N', 10, 2},
                                {"COUNT", 'N', 5},
                                {"TINY", 'N', 3, 2},
                                {"ODD", 'N', 2, 4},
                                {"SHARE", 'F', 8, 4},
                                {"NAME", 'C', 10}});
    std::snprintf(run->alias_prefix, sizeof run->alias_prefix, "CUSTOMER->");
    run->settings.mend = true;
    const std::pair<const char*, const char*> cases[] = {
        {"@ 1,1 GET BALANCE", "@ 1,1 GET MBALANCE PICTURE '9999999.99'"},
        {"@ 1,1 GET BALANCE PICTURE '@Z'", "@ 1,1 GET MBALANCE PICTURE '@Z 9999999.99'"},
        {"@ 1,1 GET BALANCE PICT \"@Z \" RANGE 0,9", "@ 1,1 GET MBALANCE PICT \"@Z 9999999.99\" RANGE 0,9"},
        {"@ 1,1 GET BALANCE RANGE 0,9", "@ 1,1 GET MBALANCE PICTURE '9999999.99' RANGE 0,9"},
        {"@ 1,1 GET BALANCE PICTURE '99.9'", "@ 1,1 GET MBALANCE PICTURE '99.9'"},
        // An empty or blank template is none, in any of the three quotes.
        {"@ 1,1 GET BALANCE PICTURE \"\"", "@ 1,1 GET MBALANCE PICTURE \"9999999.99\""},
        {"@ 1,1 GET BALANCE PICTURE ''", "@ 1,1 GET MBALANCE PICTURE '9999999.99'"},
        {"@ 1,1 GET BALANCE PICTURE [] RANGE 0,9", "@ 1,1 GET MBALANCE PICTURE [9999999.99] RANGE 0,9"},
        {"@ 1,1 GET BALANCE PICTURE \" \"", "@ 1,1 GET MBALANCE PICTURE \"9999999.99\""},
        {"@ 1,1 GET BALANCE PICTURE '@'", "@ 1,1 GET MBALANCE PICTURE '@ 9999999.99'"},
        {"@ 1,1 GET BALANCE PICTURE [@!]", "@ 1,1 GET MBALANCE PICTURE [@! 9999999.99]"},
        {"@ 1,1 GET BALANCE PICTURE '@Z   '", "@ 1,1 GET MBALANCE PICTURE '@Z 9999999.99'"},
        {"@ 1,1 GET BALANCE PICTURE '@Z 99.99'", "@ 1,1 GET MBALANCE PICTURE '@Z 99.99'"},
        {"@ 1,1 GET NAME PICTURE ''", "@ 1,1 GET MNAME PICTURE ''"},
        {"@ 1,1 GET BALANCE PICTURE cPicture", "@ 1,1 GET MBALANCE PICTURE cPicture"},
        {"@ 1,1 GET COUNT", "@ 1,1 GET MCOUNT PICTURE '99999'"},
        {"@ 1,1 GET TINY", "@ 1,1 GET MTINY PICTURE '999'"},
        {"@ 1,1 GET ODD", "@ 1,1 GET MODD"},  // decimals beyond the length: as written
        {"@ 1,1 GET SHARE", "@ 1,1 GET MSHARE PICTURE '999.9999'"},
        {"@ 1,1 GET NAME", "@ 1,1 GET MNAME"},
    };
    for (const auto& [line, expected] : cases) {
        std::string path = write_temp_file(temp_dir(), "CUSTOMER.FMT", std::string(line) + "\r\n");
        std::snprintf(run->settings.format_file_name, sizeof run->settings.format_file_name, "%s", path.c_str());
        std::string file = mended(*run);
        EXPECT_NE(file.find(crlf("**\n" + std::string(expected) + "\nREAD\n")), std::string::npos)
            << line << "\n" << file.substr(0, 120);
    }
}

}  // namespace

namespace {

// A field's name from the header may hold a line feed (the fuzz target's do; no real
// table's): the bodies keep each field's texts with each line feed as CR LF, and so
// change no other line. Here the odd field is no dBase name, so it is left out either
// way, and the bodies of a format file that never names it are the same as for a
// table whose odd field holds no line feed.
TEST(MendedProcedures, ANameWithALineFeedChangesNoOtherLine) {
    const std::string format =
        "@ 1,0 TO 22,79 DOUBLE\r\n* a comment\r\n@ 2,2 SAY 'Name'\r\n@ 2,16 GET CUSTOMER->NAME\r\n"
        "@ 3,2 SAY 'Amount' GET amount PICTURE '@Z 99.99'\r\n@ 4,2 GET AMOUNT\r\n@ 4,40 GET AMOUNT PICTURE '@Z'\r\n"
        "@ 5,2 SAY NAME PICTURE '@!'\r\n@ 6,2 GET MTOTAL PICTURE '999'\r\n@ 7,2 SAY TRIM(CITY) GET NOTES\r\n"
        "@ 8,2 GET CITY PICTURE cPic\r\n@ ROW()+1,2 GET NAME\r\n@ 9,2 SAY &macro\r\n@ 10,2 CLEAR\r\n";
    std::string path = write_temp_file(temp_dir(), "CUSTOMER.FMT", format);
    auto bodies = [&](const char* odd_name) {
        auto run = run_with_fields(
            {{"NAME", 'C', 20}, {"CITY", 'C', 15}, {"NOTES", 'M', 10}, {"AMOUNT", 'N', 8, 2}, {odd_name, 'C', 4}});
        std::snprintf(run->alias_prefix, sizeof run->alias_prefix, "CUSTOMER->");
        std::snprintf(run->settings.format_file_name, sizeof run->settings.format_file_name, "%s", path.c_str());
        run->settings.mend = true;
        return mended(*run);
    };
    std::string whole = bodies("A-B");
    EXPECT_EQ(bodies("A\nB"), whole);
    // Every line of the format file is taken, but the macro's, in each of the four.
    EXPECT_NE(whole.find(crlf("@ 4,2 GET MAMOUNT PICTURE '99999.99'\n")), std::string::npos) << whole;
    EXPECT_NE(whole.find(crlf("@ 3,2 SAY 'Amount' GET MAMOUNT PICTURE '@Z 99.99'\n")), std::string::npos) << whole;
    std::size_t not_used = 0;
    for (std::size_t at = whole.find("not used"); at != std::string::npos; at = whole.find("not used", at + 1))
        ++not_used;
    EXPECT_EQ(not_used, 4u) << whole;
    EXPECT_NE(whole.find(crlf("* format file line 13 not used\n")), std::string::npos) << whole;
}

// A variable prefix from the settings that holds a line feed is in every mended
// variable: each GET's line of EDITDATA has it with CR LF, as a line written piece by
// piece would, and the file holds no line feed without its CR.
TEST(MendedProcedures, APrefixWithALineFeedIsWrittenInFileForm) {
    std::string path = write_temp_file(temp_dir(), "CUSTOMER.FMT",
                                       "@ 2,16 GET CUSTOMER->NAME\r\n@ 3,2 SAY 'Amount' GET amount\r\n");
    auto run = customer_run();
    std::snprintf(run->settings.variable_prefix, sizeof run->settings.variable_prefix, "M\nX");
    std::snprintf(run->settings.format_file_name, sizeof run->settings.format_file_name, "%s", path.c_str());
    run->settings.mend = true;
    VariableNames names(*run);
    ASSERT_EQ(names.variable(0), "M\nXNAME");
    std::string file = mended(*run);
    EXPECT_NE(file.find("@ 2,16 GET M\r\nXNAME\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("@ 3,2 SAY 'Amount' GET M\r\nXAMOUNT PICTURE '99999.99'\r\n"), std::string::npos)
        << file;
    for (std::size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1))
        EXPECT_EQ(file[at - 1], '\r') << at;
}

}  // namespace
