// The data file name as the program holds it and as the lookup tries it first, and the
// typed spellings of the names derived from it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "settings/settings.h"

namespace {

TEST(TakeDataFileName, HeldInCapitalsAndTypedWithTheExtensionInTheCaseOfTheLastLetter) {
    struct Case {
        const char* given;
        const char* held;
        const char* typed;
    } cases[] = {
        {"customer", "CUSTOMER.DBF", "customer.dbf"},
        {"CUST", "CUST.DBF", "CUST.DBF"},
        {"Cust", "CUST.DBF", "Cust.dbf"},
        {"cusT", "CUST.DBF", "cusT.DBF"},
        {"customer.dbf", "CUSTOMER.DBF", "customer.dbf"},
        {"Customer.DBF", "CUSTOMER.DBF", "Customer.DBF"},
        // The last letter, wherever it stands: digits and signs have no case.
        {"lower/good1", "LOWER/GOOD1.DBF", "lower/good1.dbf"},
        {"data/2024", "DATA/2024.DBF", "data/2024.dbf"},
        {"2024", "2024.DBF", "2024.DBF"},
        {"cust.db", "CUST.DB.DBF", "cust.db.dbf"},
        // Letters outside a to z keep their case and have none for the rule.
        {"caf\x82", "CAF\x82.DBF", "caf\x82.dbf"},
        {"CAF\x82", "CAF\x82.DBF", "CAF\x82.DBF"},
    };
    for (const Case& c : cases) {
        auto run = std::make_unique<RunState>();
        take_data_file_name(*run, c.given);
        EXPECT_STREQ(run->data_file_name, c.held) << c.given;
        EXPECT_STREQ(run->data_file_typed, c.typed) << c.given;
    }
}

TEST(TakeDataFileName, TakesTheNameFromItsOwnField) {
    auto run = std::make_unique<RunState>();
    std::strcpy(run->data_file_name, "data/cust");
    take_data_file_name(*run, run->data_file_name);
    EXPECT_STREQ(run->data_file_name, "DATA/CUST.DBF");
    EXPECT_STREQ(run->data_file_typed, "data/cust.dbf");
}

TEST(DeriveNames, TypedSpellingsFollowTheDataFileNameAsTyped) {
    struct Case {
        const char* given;
        const char* output_typed;
        const char* format_typed;
    } cases[] = {
        {"customer", "customer.prg", "customer.fmt"},
        {"CUST", "CUST.PRG", "CUST.FMT"},
        {"lower/GOOD.DBF", "lower\\GOOD.PRG", "lower\\GOOD.FMT"},
        {"Data/cust.DBF", "Data\\cust.PRG", "Data\\cust.FMT"},
    };
    for (const Case& c : cases) {
        auto run = std::make_unique<RunState>();
        take_data_file_name(*run, c.given);
        derive_names(*run);
        EXPECT_STREQ(run->settings.output_file_typed, c.output_typed) << c.given;
        EXPECT_STREQ(run->settings.format_file_typed, c.format_typed) << c.given;
    }
    // A run whose data file name was set without a typed spelling derives none.
    auto run = std::make_unique<RunState>();
    std::strcpy(run->data_file_name, "CUST.DBF");
    derive_names(*run);
    EXPECT_STREQ(run->settings.output_file_name, "CUST.PRG");
    EXPECT_STREQ(run->settings.output_file_typed, "");
}

}  // namespace
