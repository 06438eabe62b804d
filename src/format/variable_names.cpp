// The run's names: the fields found by name, the memory variables (under --mend named
// apart), a GET's name resolved as dBase resolves it, fields written in capitals after
// the alias, and SAY expressions moved onto the memory variables.
#include "format/variable_names.h"

#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "ascii.h"
#include "cp437.h"
#include "format/expression_names.h"

namespace {

// Everything is worked out once in the constructor; afterwards lookups only read it. A GET that
// misses the whole-token table falls through to other_target, which splits it at the arrow, while
// SAY expressions are rewritten name by name through find_field.
constexpr std::string_view kArrow = "->";

}  // namespace

std::string name_key(std::string_view name) { return in_capitals(name.substr(0, kDbaseNameMax)); }

// The order matters: the mend needs every field's capitals and left-out mark in place, the token
// keys copy each field's target, and created_ is filled last because name_variables may rename
// both the variables and own_.
VariableNames::VariableNames(const RunState& run) : run_(run) {
    std::string_view prefix = run.alias_prefix;
    if (prefix.size() >= kArrow.size() && prefix.substr(prefix.size() - kArrow.size()) == kArrow)
        prefix.remove_suffix(kArrow.size());
    alias_ = in_capitals(prefix);
    alias_written_ = is_dbase_name(alias_);
    alias_stands_alone_ = !alias_.empty() && alias_ != "M" && alias_.find(kArrow) == std::string::npos;
    // An alias CUST gives the bytes "CUST->" and two zeros, with a mask of six 0xFF bytes and two
    // zeros. Building both in a char array keeps the byte order that word_at reads. A longer alias
    // leaves the mask 0, which sends own_alias_at to its character comparison.
    if (!alias_.empty() && alias_.size() + kArrow.size() <= sizeof alias_word_) {
        char word[sizeof alias_word_] = {};
        std::memcpy(word, alias_.data(), alias_.size());
        std::memcpy(word + alias_.size(), kArrow.data(), kArrow.size());
        std::memcpy(&alias_word_, word, sizeof word);
        std::memset(word, 0xFF, alias_.size() + kArrow.size());
        std::memset(word + alias_.size() + kArrow.size(), 0, sizeof word - alias_.size() - kArrow.size());
        std::memcpy(&alias_mask_, word, sizeof word);
    }
    const FieldTable& table = run.field_table;
    for (std::int16_t& slot : slots_) slot = -1;
    for (int i = 0; i < table.count; ++i) {
        std::string_view name = field_name(table.fields[i]);
        upper_names_.push_back(in_capitals(name));
        variables_.push_back(std::string(run.settings.variable_prefix) + std::string(name));
        references_.push_back((alias_written_ ? alias_ + std::string(kArrow) : std::string()) + upper_names_.back());
        NameWords words = words_of(name);
        keys_.push_back({words, capitals_of(words)});
        // Equal names are not merged: a later one lands further along the same chain, so the first
        // in the table is met first. The free slots, marked -1, are what end this search and every
        // later lookup.
        std::size_t at = slot_of<kSlots>(words);
        while (slots_[at] >= 0) at = (at + 1) & (kSlots - 1);
        slots_[at] = static_cast<std::int16_t>(i);
        // A memo field is not marked left out, so a GET of it still resolves to the field although
        // it has no variable.
        bool left_out = run.settings.mend && !is_memo(table.fields[i]) && !is_dbase_name(name);
        field_names_.push_back(left_out ? Names::kLeftOut : Names::kField);
    }
    if (run.settings.mend) name_variables();
    add_token_keys();
    for (int i = 0; i < table.count; ++i)
        if (has_variable(i)) created_.insert(name_key(variables_[static_cast<std::size_t>(i)]));
    for (const std::string& own : own_) created_.insert(name_key(own));
}

namespace {

// The first of natural, or natural cut and numbered 1, 2, ..., whose key none in taken
// has. The chosen key joins taken.
std::string unique_name(const std::string& natural, std::unordered_set<std::string>& taken) {
    // With kDbaseNameMax at 10, MCUSTNAME02 after MCUSTNAME01 shares the key MCUSTNAME0, so it is
    // cut to nine characters and becomes MCUSTNAME1. A short name just gains the number, as
    // OPTION1. A natural name whose key is free is kept whole, even beyond the limit.
    std::string chosen = natural;
    for (unsigned n = 1; taken.count(name_key(chosen)) != 0; ++n) {
        std::string number = std::to_string(n);
        chosen = natural.substr(0, kDbaseNameMax - number.size()) + number;
    }
    taken.insert(name_key(chosen));
    return chosen;
}

}  // namespace

void VariableNames::name_variables() {
    std::unordered_set<std::string> taken;  // the keys of every field's name, then of each variable given
    // All field names go in before any variable is chosen, so a variable cannot take the key of a
    // field that comes later in the table.
    for (const std::string& name : upper_names_) taken.insert(name_key(name));
    std::string prefix = in_capitals(run_.settings.variable_prefix);
    for (std::size_t i = 0; i < upper_names_.size(); ++i) {
        int field = static_cast<int>(i);
        if (left_out(field)) {
            std::string_view name = field_name(run_.field_table.fields[field]);
            changes_.push_back((name.empty() ? "field " + std::to_string(i + 1) : escaped_name(name)) +
                               ": no dBase name, left out");
        }
        if (!has_variable(field)) continue;
        std::string natural = prefix + upper_names_[i];
        variables_[i] = unique_name(natural, taken);
        if (variables_[i] != natural) changes_.push_back(upper_names_[i] + " -> " + variables_[i]);
    }
    // ADDREC's and EDIT's names come last and so give way to both fields and variables.
    for (std::string& own : own_) {
        std::string natural = own;
        own = unique_name(natural, taken);
        if (own != natural) changes_.push_back(natural + " -> " + own + " (ADDREC and EDIT)");
    }
}

int VariableNames::find_field(std::string_view name) const { return field_by_key(name); }

// Case counts: the words as they stand are compared.
int VariableNames::find_exact(std::string_view name) const {
    // Two words cover at most 16 bytes; without this limit, longer names differing only in the
    // middle would compare equal.
    if (name.size() > static_cast<std::size_t>(kFieldNameBytes)) return -1;
    NameWords words = words_of(name);
    // The starting slot ignores case, so names differing only in case share the chain and are
    // passed over until the exact bytes match.
    for (std::size_t at = slot_of<kSlots>(words); slots_[at] >= 0; at = (at + 1) & (kSlots - 1))
        if (keys_[static_cast<std::size_t>(slots_[at])].exact == words) return slots_[at];
    return -1;
}

bool VariableNames::name_too_long(int field) const {
    // Measures the unmended name, not variables_: a one-character prefix and a ten-character field
    // make 11 and pass, a two-character prefix makes 12 and does not.
    std::size_t length = std::strlen(run_.settings.variable_prefix) + field_name(this->field(field)).size();
    return length > static_cast<std::size_t>(kNameLengthLimit);
}

bool VariableNames::creates_variable(std::string_view name) const { return created_.count(name_key(name)) != 0; }

void VariableNames::add_token_keys() {
    for (std::int16_t& slot : token_slots_) slot = -1;
    auto add = [this](const std::string& form, int field) {
        // A form left out here is still resolved by other_target, only more slowly. The alias
        // CUSTOMER with a four-character field makes 14 bytes and fits; with a seven-character
        // field it makes 17 and does not.
        if (form.size() > kTokenKeyBytes) return;
        NameWords words = words_of(form);
        std::size_t at = slot_of<kTokenSlots>(words);
        while (token_slots_[at] >= 0) at = (at + 1) & (kTokenSlots - 1);
        token_slots_[at] = static_cast<std::int16_t>(token_keys_.size());
        token_keys_.push_back({capitals_of(words), field_target(field)});
    };
    for (int i = 0; i < field_count(); ++i) {
        std::string_view name = field_name(field(i));
        // A bare name holding an arrow would be read as an alias and a name, so it gets no key of
        // its own.
        if (name.find(kArrow) == std::string_view::npos) add(std::string(name), i);
        if (alias_stands_alone_) add(alias_ + std::string(kArrow) + std::string(name), i);
    }
}

VariableNames::Target VariableNames::other_target(std::string_view token) const {
    // The own alias stands alone: the first arrow is the one after it.
    if (alias_stands_alone_ && own_alias_at(token)) return field_target(field_by_key(token.substr(alias_.size() + 2)));
    // Starts as kLeftOut with field -1, which is the answer for any token that no case below
    // accepts.
    Target target;
    std::size_t arrow = token.find(kArrow);
    if (arrow == std::string_view::npos) {
        target = field_target(field_by_key(token));
        // A field wins over a memory variable of the same name; only a name that is no field here
        // can become a variable.
        if (target.field < 0 && is_dbase_name(token)) target.names = Names::kVariable;
        return target;
    }
    std::string_view alias = token.substr(0, arrow);
    std::string_view name = token.substr(arrow + kArrow.size());
    // M-> always names a memory variable, whatever the table is called.
    if (same_ignoring_case(alias, "M")) {
        if (is_dbase_name(name)) target.names = Names::kVariable;
        return target;
    }
    if (own_alias_at(token)) return field_target(field_by_key(name));
    if (is_dbase_name(alias) && is_dbase_name(name)) target.names = Names::kVariable;
    return target;
}


// Text is appended to result, which is not cleared first. With prefix M and fields NAME and CITY,
// NAME+CITY yields MNAME, then the plus sign copied from between the two names, then MCITY.
void VariableNames::append_with_variables(std::string_view expression, std::string& result) const {
    ExpressionNames names(expression);
    ExpressionName found;
    std::size_t copied = 0;
    while (names.next(found)) {
        bool own = found.kind == ExpressionName::Kind::kName ||
                   (found.kind == ExpressionName::Kind::kAliased && same_ignoring_case(found.alias, alias_));
        int field = own ? find_field(found.name) : -1;
        // Skipping leaves copied where it was, so the untouched name goes out with the next
        // stretch of text or with the tail.
        if (field < 0 || !has_variable(field)) continue;
        result.append(expression.substr(copied, found.start - copied));
        result += variable(field);
        copied = found.end;
    }
    // When nothing was replaced, copied is still 0 and this appends the whole expression
    // unchanged.
    result.append(expression.substr(copied));
}
