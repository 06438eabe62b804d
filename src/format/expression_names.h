// The names an expression of the format file holds, told apart as dBase reads them:
// quoted texts, numbers, .T. and .AND. and their kind, and a function's name before
// its `(` are no names; `M->` names a memory variable, any other alias a table's field.
#pragma once

#include <cstddef>
#include <string_view>

struct ExpressionName {
    enum class Kind {
        kName,            // a name alone: a field of the open table, else a memory variable
        kMemoryVariable,  // M->name: a memory variable by its own word
        kAliased,         // alias->name: that table's field
        kNoDbaseName,     // words joined by `:` (allowed in dBase II): no dBase III name
    };
    Kind kind = Kind::kName;
    std::string_view alias;  // kAliased and kMemoryVariable: the word before "->"
    std::string_view name;   // the name after any alias; kNoDbaseName: the whole of it
    std::size_t start = 0;   // where it stands, alias and arrow included
    std::size_t end = 0;
};

// The names of one expression, one at a time, left to right; the expression's text
// must outlive the scan.
class ExpressionNames {
public:
    explicit ExpressionNames(std::string_view expression) : text_(expression) {}

    // The next name; false after the last.
    bool next(ExpressionName& found);

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The first name of the expression that is no dBase III name, or empty.
std::string_view first_no_dbase_name(std::string_view expression);
