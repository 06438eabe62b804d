// What a GET names when the table's own alias could be taken for something else: M,
// which always names a memory variable, and an alias that holds an arrow itself, whose
// first arrow is not the one after it.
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

}  // namespace
