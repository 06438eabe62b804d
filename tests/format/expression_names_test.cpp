// The names of a format file's expressions, told apart as dBase reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/expression_names.h"

namespace {

// Each name found as "kind:alias->name" (alias only where one is written), in order.
std::vector<std::string> names_of(std::string_view expression) {
    std::vector<std::string> names;
    ExpressionNames scan(expression);
    ExpressionName found;
    while (scan.next(found)) {
        const char* kind = "";
        switch (found.kind) {
        case ExpressionName::Kind::kName: kind = "name"; break;
        case ExpressionName::Kind::kMemoryVariable: kind = "memvar"; break;
        case ExpressionName::Kind::kAliased: kind = "field"; break;
        case ExpressionName::Kind::kNoDbaseName: kind = "no dBase name"; break;
        }
        std::string alias = found.alias.empty() ? "" : std::string(found.alias) + "->";
        names.push_back(std::string(kind) + ":" + alias + std::string(found.name));
        // The span is the name as written, its alias and arrow included.
        EXPECT_EQ(std::string(expression.substr(found.start, found.end - found.start)),
                  alias + std::string(found.name))
            << expression;
    }
    return names;
}

TEST(ExpressionNames, TellsNamesApartAsDbaseReadsThem) {
    struct Case {
        const char* expression;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"command", {"name:command"}},
        {"TRIM(CUSTOMER->NAME) + ':'", {"field:CUSTOMER->NAME"}},
        // Function names, quoted texts in all three forms, numbers and .T. are no names.
        {"STR(AMOUNT, 10, 2) + 'x' + \"NAME\" + [CITY] + SPACE (3)", {"name:AMOUNT"}},
        {"1.5 * RATE + 2", {"name:RATE"}},
        {".NOT. ACTIVE .AND. x.OR.y .OR. .T.", {"name:ACTIVE", "name:x", "name:y"}},
        {"IIF(PAID, .T., .F.)", {"name:PAID"}},
        // M-> names a memory variable whatever the table is called; any other alias a field.
        {"M->CHOICE + m->mode", {"memvar:M->CHOICE", "memvar:m->mode"}},
        {"RATES->RATE * QTY", {"field:RATES->RATE", "name:QTY"}},
        // dBase II allowed a colon in a name; dBase III has no such name.
        {"STR(Macct:Num,4)", {"no dBase name:Macct:Num"}},
        {"'Total' + acct:num + X", {"no dBase name:acct:num", "name:X"}},
        {"T->e:date", {"no dBase name:T->e:date"}},
        // A colon inside a quoted text is text.
        {"'a:b' + NAME", {"name:NAME"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(names_of(c.expression), c.names) << c.expression;
}

TEST(ExpressionNames, FirstNoDbaseName) {
    EXPECT_EQ(first_no_dbase_name("STR(Macct:Num,4) + b:c"), "Macct:Num");
    EXPECT_EQ(first_no_dbase_name("NAME + 'a:b'"), "");
}

}  // namespace
