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

constexpr std::string_view kArrow = "->";

// Eight bytes of a name at once, a to z made capitals: the bytes under 0x80 whose low
// seven bits lie from 'a' to 'z' lose their 0x20 bit; no lane carries into the next.
std::uint64_t in_capitals8(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::uint64_t low = word & ~kHigh;
    std::uint64_t from_a = low + (0x80 - 'a') * kOnes;
    std::uint64_t past_z = low + (0x80 - 'z' - 1) * kOnes;
    std::uint64_t lower = from_a & ~past_z & ~word & kHigh;
    return word ^ (lower >> 2);
}

template <typename Word>
std::uint64_t word_at(const char* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

}  // namespace

std::string name_key(std::string_view name) { return in_capitals(name.substr(0, kDbaseNameMax)); }

VariableNames::VariableNames(const RunState& run) : run_(run) {
    std::string_view prefix = run.alias_prefix;
    if (prefix.size() >= kArrow.size() && prefix.substr(prefix.size() - kArrow.size()) == kArrow)
        prefix.remove_suffix(kArrow.size());
    alias_ = in_capitals(prefix);
    alias_written_ = is_dbase_name(alias_);
    alias_stands_alone_ = !alias_.empty() && alias_ != "M" && alias_.find(kArrow) == std::string::npos;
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
        names_.push_back(name);
        upper_names_.push_back(in_capitals(name));
        variables_.push_back(std::string(run.settings.variable_prefix) + std::string(name));
        references_.push_back((alias_written_ ? alias_ + std::string(kArrow) : std::string()) + upper_names_.back());
        keys_.push_back(key_of(name));
        std::size_t at = slot_of(keys_.back());
        while (slots_[at] >= 0) at = (at + 1) & (kSlots - 1);
        slots_[at] = static_cast<std::int16_t>(i);
        left_out_.push_back(run.settings.mend && !is_memo(table.fields[i]) && !is_dbase_name(name));
    }
    if (run.settings.mend) name_variables();
    for (int i = 0; i < table.count; ++i)
        if (has_variable(i)) created_.insert(name_key(variables_[static_cast<std::size_t>(i)]));
    for (const std::string& own : own_) created_.insert(name_key(own));
}

namespace {

// The first of natural, or natural cut and numbered 1, 2, ..., whose key none in taken
// has. The chosen key joins taken.
std::string unique_name(const std::string& natural, std::unordered_set<std::string>& taken) {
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
    for (std::string& own : own_) {
        std::string natural = own;
        own = unique_name(natural, taken);
        if (own != natural) changes_.push_back(natural + " -> " + own + " (ADDREC and EDIT)");
    }
}

namespace {

// Two names of at most sixteen bytes compared by the same overlapping moves.
bool same_bytes(std::string_view a, std::string_view b) {
    std::size_t size = a.size();
    if (size != b.size()) return false;
    if (size > 16) return a == b;
    const char* p = a.data();
    const char* q = b.data();
    if (size >= 8)
        return word_at<std::uint64_t>(p) == word_at<std::uint64_t>(q) &&
               word_at<std::uint64_t>(p + size - 8) == word_at<std::uint64_t>(q + size - 8);
    if (size >= 4)
        return word_at<std::uint32_t>(p) == word_at<std::uint32_t>(q) &&
               word_at<std::uint32_t>(p + size - 4) == word_at<std::uint32_t>(q + size - 4);
    return size == 0 || (p[0] == q[0] && p[size / 2] == q[size / 2] && p[size - 1] == q[size - 1]);
}

}  // namespace

// A name's first and last bytes in capitals, read by moves of a fixed size that overlap
// as needed. A name that is keyed is at most a field name long, so every byte of it is
// in the key.
[[gnu::always_inline]] inline VariableNames::NameKey VariableNames::key_of(std::string_view name) {
    const char* p = name.data();
    std::size_t size = name.size();
    std::uint64_t first = 0, last = 0;
    if (size >= 8) {
        first = word_at<std::uint64_t>(p);
        last = word_at<std::uint64_t>(p + size - 8);
    } else if (size >= 4) {
        first = word_at<std::uint32_t>(p);
        last = word_at<std::uint32_t>(p + size - 4);
    } else if (size > 0) {
        first = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[size / 2]) << 8 |
                static_cast<unsigned char>(p[size - 1]) << 16;
    }
    return {in_capitals8(first), in_capitals8(last), size};
}

// The key mixed by multiplying.
[[gnu::always_inline]] inline std::size_t VariableNames::slot_of(const NameKey& key) {
    std::uint64_t h = (key.size * 0x9E3779B97F4A7C15u) ^ key.first;
    h = (h * 0xFF51AFD7ED558CCDu) ^ key.last;
    h *= 0xC4CEB9FE1A85EC53u;
    return (h >> 40) & (kSlots - 1);
}

// Ignoring case, a name is its key: the keys are compared, not the names.
[[gnu::always_inline]] inline int VariableNames::field_by_key(std::string_view name) const {
    if (name.size() > static_cast<std::size_t>(kFieldNameBytes)) return -1;
    NameKey key = key_of(name);
    for (std::size_t at = slot_of(key); slots_[at] >= 0; at = (at + 1) & (kSlots - 1))
        if (keys_[static_cast<std::size_t>(slots_[at])] == key) return slots_[at];
    return -1;
}

int VariableNames::find_field(std::string_view name) const { return field_by_key(name); }

int VariableNames::find_exact(std::string_view name) const {
    if (name.size() > static_cast<std::size_t>(kFieldNameBytes)) return -1;
    for (std::size_t at = slot_of(key_of(name)); slots_[at] >= 0; at = (at + 1) & (kSlots - 1))
        if (same_bytes(names_[static_cast<std::size_t>(slots_[at])], name)) return slots_[at];
    return -1;
}

bool VariableNames::name_too_long(int field) const {
    std::size_t length = std::strlen(run_.settings.variable_prefix) + field_name(this->field(field)).size();
    return length > static_cast<std::size_t>(kNameLengthLimit);
}

bool VariableNames::creates_variable(std::string_view name) const { return created_.count(name_key(name)) != 0; }

// The arrow first: most names after another alias, or none, fail there.
[[gnu::always_inline]] inline bool VariableNames::own_alias_at(std::string_view text, std::size_t at) const {
    std::size_t size = alias_.size();
    if (size == 0 || text.size() - at < size + kArrow.size()) return false;
    const char* alias = text.data() + at;
    // in_capitals8 leaves every byte but a to z as it is, so on the alias's capitals it
    // matches just what same_ignoring_case matches.
    if (alias_mask_ != 0 && text.size() - at >= sizeof alias_word_)
        return (in_capitals8(word_at<std::uint64_t>(alias)) & alias_mask_) == alias_word_;
    return alias[size] == kArrow[0] && alias[size + 1] == kArrow[1] && same_ignoring_case({alias, size}, alias_);
}

VariableNames::Target VariableNames::get_target(std::string_view token) const {
    Target target;
    // Most GETs name a field of this table after its alias. Where the alias can be
    // taken neither for M nor for two names, the first arrow is then the one after it,
    // and no search for it is needed.
    if (alias_stands_alone_ && own_alias_at(token, 0)) {
        target.field = field_by_key(token.substr(alias_.size() + kArrow.size()));
        if (target.field >= 0) target.names = left_out(target.field) ? Names::kLeftOut : Names::kField;
        return target;
    }
    std::size_t arrow = token.find(kArrow);
    if (arrow == std::string_view::npos) {
        target.field = field_by_key(token);
        if (target.field >= 0) target.names = left_out(target.field) ? Names::kLeftOut : Names::kField;
        else if (is_dbase_name(token)) target.names = Names::kVariable;
        return target;
    }
    std::string_view alias = token.substr(0, arrow);
    std::string_view name = token.substr(arrow + kArrow.size());
    // M-> always names a memory variable, whatever the table is called.
    if (same_ignoring_case(alias, "M")) {
        if (is_dbase_name(name)) target.names = Names::kVariable;
        return target;
    }
    if (own_alias_at(token, 0)) {
        target.field = field_by_key(name);
        if (target.field >= 0) target.names = left_out(target.field) ? Names::kLeftOut : Names::kField;
        return target;
    }
    if (is_dbase_name(alias) && is_dbase_name(name)) target.names = Names::kVariable;
    return target;
}


void VariableNames::append_with_variables(std::string_view expression, std::string& result) const {
    ExpressionNames names(expression);
    ExpressionName found;
    std::size_t copied = 0;
    while (names.next(found)) {
        bool own = found.kind == ExpressionName::Kind::kName ||
                   (found.kind == ExpressionName::Kind::kAliased && same_ignoring_case(found.alias, alias_));
        int field = own ? find_field(found.name) : -1;
        if (field < 0 || !has_variable(field)) continue;
        result.append(expression.substr(copied, found.start - copied));
        result += variable(field);
        copied = found.end;
    }
    result.append(expression.substr(copied));
}
