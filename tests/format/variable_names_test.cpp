// What a GET names when the table's own alias could be taken for something else: M,
// which always names a memory variable, and an alias that holds an arrow itself, whose
// first arrow is not the one after it. And fields found by a name of any length, in
// any case.
#include <gtest/gtest.h>

#include <cstdio>

#include "format/variable_names.h"
#include "procedure_fixture.h"

namespace {

TEST(VariableNames, AGetAfterAnAliasThatIsMOrHoldsAnArrow) {
    using N = VariableNames::Names;
    struct Case {
        const char* alias_prefix;
        const char* token;
        N names;
        int field;
    };
    const Case cases[] = {
        {"M->", "M->NAME", N::kVariable, -1},  // M-> before the table's own alias
        {"M->", "m->name", N::kVariable, -1},
        {"M->", "NAME", N::kField, 0},
        // The first arrow parts the alias from the name: B->NAME is no field.
        {"A->B->", "A->B->NAME", N::kLeftOut, -1},
        {"A->B->", "a->b->city", N::kLeftOut, -1},
        {"CUSTOMER->", "customer->City", N::kField, 1},
        {"CUSTOMER->", "CUSTOMER->M->NAME", N::kLeftOut, -1},
    };
    for (const Case& c : cases) {
        auto run = run_with_fields({{"NAME", 'C', 20}, {"CITY", 'C', 15}});
        std::snprintf(run->alias_prefix, sizeof run->alias_prefix, "%s", c.alias_prefix);
        VariableNames names(*run);
        VariableNames::Target target = names.get_target(c.token);
        EXPECT_EQ(static_cast<int>(target.names), static_cast<int>(c.names)) << c.alias_prefix << " " << c.token;
        EXPECT_EQ(target.field, c.field) << c.alias_prefix << " " << c.token;
    }
}

// A name is found by its bytes read as words, its slot by those words with every
// byte's case bit set: names of each length the words are read by, and bytes that
// differ from a letter or from each other in that bit alone ('@' and '`', '_' and DEL,
// code page 437's letters, which keep their case), which share a slot and must not
// be taken for each other.
TEST(VariableNames, FieldsFoundByNamesOfEachLengthInAnyCase) {
    auto run = run_with_fields({{"A", 'C', 1},
                                {"AB", 'C', 1},
                                {"X@Y", 'C', 1},
                                {"ABCD", 'C', 1},
                                {"ZIPC035", 'C', 1},
                                {"ABCDEFGH", 'C', 1},
                                {"PRICE_2024", 'C', 1},
                                {"ABCDEFGHIJK", 'C', 1},
                                {"\x90T\x82", 'C', 1}});
    std::snprintf(run->alias_prefix, sizeof run->alias_prefix, "BENCH->");
    struct Case {
        const char* name;
        int exact;
        int ignoring_case;
    };
    const Case cases[] = {
        {"A", 0, 0},          {"a", -1, 0},          {"aB", -1, 1},          {"X@Y", 2, 2},
        {"x@y", -1, 2},       {"X`Y", -1, -1},       {"x`y", -1, -1},        {"abcd", -1, 3},
        {"ZIPC035", 4, 4},    {"zipC035", -1, 4},    {"ZIPC036", -1, -1},    {"ZIPC03", -1, -1},
        {"abcdefgh", -1, 5},  {"ABCDEFGh", -1, 5},   {"ABCDEFG", -1, -1},    {"price_2024", -1, 6},
        {"PRICE\x7f" "2024", -1, -1},                 {"abcdefghijk", -1, 7}, {"ABCDEFGHIJ", -1, -1},
        {"\x90t\x82", -1, 8}, {"\xb0T\x82", -1, -1}, {"\x90T\xa2", -1, -1}, {"", -1, -1},
    };
    VariableNames names(*run);
    for (const Case& c : cases) {
        EXPECT_EQ(names.find_exact(c.name), c.exact) << c.name;
        EXPECT_EQ(names.find_field(c.name), c.ignoring_case) << c.name;
        for (const std::string& token : {std::string(c.name), "BENCH->" + std::string(c.name),
                                          "bench->" + std::string(c.name), "Bench->" + std::string(c.name)})
            EXPECT_EQ(names.get_target(token).field, c.ignoring_case) << token;
    }
}

// A GET's token in capitals, alone or after the alias, is found whole where it fits
// in two words, any other by its parts: the same answer either way, on both sides of
// that length, for the first of several fields of one name, for a name that holds an
// arrow itself, and for a field the mend leaves out.
TEST(VariableNames, AGetNamesTheSameWhetherItsTokenIsFoundWholeOrByItsParts) {
    using N = VariableNames::Names;
    auto run = run_with_fields({{"NAME", 'C', 20},
                                {"name", 'C', 5},
                                {"CODE_NO", 'C', 5},
                                {"CODE_NO8", 'C', 5},
                                {"M->X", 'C', 5},
                                {"A-B", 'C', 5}});
    std::snprintf(run->alias_prefix, sizeof run->alias_prefix, "INVOICE->");  // 9 bytes with its arrow
    run->settings.mend = true;
    struct Case {
        const char* token;
        N names;
        int field;
    };
    const Case cases[] = {
        {"NAME", N::kField, 0},           {"name", N::kField, 0},            {"INVOICE->NAME", N::kField, 0},
        {"invoice->Name", N::kField, 0},  {"INVOICE->CODE_NO", N::kField, 2},  // 16 bytes
        {"invoice->code_no", N::kField, 2}, {"INVOICE->CODE_NO8", N::kField, 3},  // 17 bytes
        {"CODE_NO8", N::kField, 3},       {"INVOICE->CODE_NO9", N::kLeftOut, -1},
        {"INVOICE->M->X", N::kLeftOut, 4}, {"M->X", N::kVariable, -1},        {"INVOICE->A-B", N::kLeftOut, 5},
        {"A-B", N::kLeftOut, 5},          {"INVOICE->", N::kLeftOut, -1},    {"INVOICE", N::kVariable, -1},
        {"OTHER->NAME", N::kVariable, -1},
    };
    VariableNames names(*run);
    for (const Case& c : cases) {
        VariableNames::Target target = names.get_target(c.token);
        EXPECT_EQ(static_cast<int>(target.names), static_cast<int>(c.names)) << c.token;
        EXPECT_EQ(target.field, c.field) << c.token;
    }
}

}  // namespace
