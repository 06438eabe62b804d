// The names of one run, worked out once and read by every writer and every check: the
// fields by name (exactly or ignoring case), each field's memory variable, what a
// format file's GET names, how a field is written, and SAY expressions moved onto the
// variables. Under --mend the variables are named apart; without it they are the
// variable prefix and the field's name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "settings/run_state.h"

// A prefixed field name longer than this is listed in the plain procedure file's error
// list.
constexpr int kNameLengthLimit = 11;

// The key by which dBase III tells names apart: the first characters it keeps, in capitals.
std::string name_key(std::string_view name);

class VariableNames {
public:
    explicit VariableNames(const RunState& run);
    VariableNames(const VariableNames&) = delete;
    VariableNames& operator=(const VariableNames&) = delete;

    enum class Names { kField, kVariable, kLeftOut };
    struct Target {
        Names names = Names::kLeftOut;
        int field = -1;  // for kField: the field's index in the table
    };
    // A GET's name: this table's field (its name in any case, alone or after the
    // table's alias); a memory variable (M->name, or any other dBase name) or another
    // table's field (another alias, then a dBase name), both kept as written; or
    // nothing the procedures can use.
    Target get_target(std::string_view token) const;

    // The field as the procedures write it: its name in capitals after the alias, or
    // alone where the data file's name is no dBase name.
    const std::string& field_reference(int field) const { return references_[static_cast<std::size_t>(field)]; }
    // The field's memory variable: the variable prefix and the field's name; under
    // --mend the name in capitals, made unique in its first 10 characters.
    const std::string& variable(int field) const { return variables_[static_cast<std::size_t>(field)]; }
    // A memo field has no variable, nor under --mend a field whose name is no dBase
    // name: no procedure names that one.
    bool has_variable(int field) const { return !is_memo(this->field(field)) && !left_out(field); }
    bool left_out(int field) const { return left_out_[static_cast<std::size_t>(field)]; }
    // ADDREC's and EDIT's own variables, under --mend renamed where a field or a
    // variable would be taken for them.
    const std::string& own_option() const { return own_[0]; }
    const std::string& own_correct() const { return own_[1]; }
    const std::string& own_recn() const { return own_[2]; }
    // Under --mend, each name changed or left out, as the procedure file lists it
    // ("CUSTNAME02 -> MCUSTNAME1"), in table order, ADDREC's and EDIT's last.
    const std::vector<std::string>& changes() const { return changes_; }
    // The field's name in capitals.
    const std::string& upper_name(int field) const { return upper_names_[static_cast<std::size_t>(field)]; }
    // The expression with each of this table's non-memo fields in it (alone or after
    // the table's alias) replaced by its memory variable; quoted texts, function
    // names and other aliases' names are left as written.
    void append_with_variables(std::string_view expression, std::string& into) const;

    // This table's field of that name ignoring case, or -1; the first of several.
    int find_field(std::string_view name) const;
    // This table's field of exactly that name (case counts), or -1; the first of several.
    int find_exact(std::string_view name) const;
    // The natural variable (the prefix and the field's name) is longer than dBase III
    // takes; the plain procedure file lists it as an error.
    bool name_too_long(int field) const;
    // True when the procedures create a memory variable of that name, as dBase III
    // tells names apart: a field's variable, or ADDREC's and EDIT's own.
    bool creates_variable(std::string_view name) const;
    const FieldDescriptor& field(int index) const { return run_.field_table.fields[index]; }
    int field_count() const { return static_cast<int>(upper_names_.size()); }

private:
    // The mended variables: each field's natural name (prefix and name in capitals)
    // unless its first 10 characters are those of a field's name or of a variable given
    // before it; else the natural name cut to make room for the first number that
    // makes it unique. Then ADDREC's and EDIT's own by the same rule.
    void name_variables();

    // A name of at most a field name's length as a key: its capitals, and its length.
    // Two names have one key exactly when they are the same ignoring case.
    struct NameKey {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        std::size_t size = 0;
        bool operator==(const NameKey&) const = default;
    };
    static NameKey key_of(std::string_view name);
    // True when text[at] begins `alias->` for this table's alias, in any case.
    bool own_alias_at(std::string_view text, std::size_t at) const;
    // find_field's work, inline where a GET's name is found.
    int field_by_key(std::string_view name) const;
    static std::size_t slot_of(const NameKey& key);  // the same for a name in any case

    const RunState& run_;
    std::vector<std::string_view> names_;  // each field's name as the header holds it
    std::vector<NameKey> keys_;            // and its key
    // Every field by its name in any case, in table order along its probe chain, so
    // both finds meet the first of several fields first: twice as many slots as fields
    // can be, so a lookup ends after a few.
    static constexpr std::size_t kSlots = 2 * std::size_t{kMaxFields};
    std::int16_t slots_[kSlots];
    std::string alias_;  // the file name without extension, in capitals
    bool alias_written_ = false;  // the alias is a dBase name, so fields are written after it
    bool alias_stands_alone_ = false;  // the alias is neither M nor holds an arrow
    // An alias of at most six bytes and its arrow as one word in capitals, and the
    // mask of its bytes: a name's own alias told by one comparison (0 when longer).
    std::uint64_t alias_word_ = 0;
    std::uint64_t alias_mask_ = 0;
    std::vector<std::string> upper_names_;
    std::vector<std::string> variables_;
    std::vector<std::string> references_;
    std::vector<bool> left_out_;
    std::string own_[3] = {"OPTION", "CORRECT", "RECN"};
    std::vector<std::string> changes_;
    std::unordered_set<std::string> created_;  // the keys of every variable the procedures create
};
