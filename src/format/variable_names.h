// The names of one run, worked out once and read by every writer and every check: the
// fields by name (exactly or ignoring case), each field's memory variable, what a
// format file's GET names, how a field is written, and SAY expressions moved onto the
// variables. Under --mend the variables are named apart; without it they are the
// variable prefix and the field's name.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ascii.h"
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
    // Most GETs name a field of this table, after its alias or alone: such a token is
    // found whole, by one probe, a second for one not in capitals.
    [[gnu::always_inline]] Target get_target(std::string_view token) const {
        if (token.size() <= kTokenKeyBytes) {
            NameWords words = words_of(token);
            std::size_t start = slot_of<kTokenSlots>(words);
            int key = token_key_along(start, words);
            if (key < 0) {
                NameWords capitals = capitals_of(words);
                if (!(capitals == words)) key = token_key_along(start, capitals);
            }
            if (key >= 0) return token_keys_[static_cast<std::size_t>(key)].target;
        }
        return other_target(token);
    }

    // The field as the procedures write it: its name in capitals after the alias, or
    // alone where the data file's name is no dBase name.
    const std::string& field_reference(int field) const { return references_[static_cast<std::size_t>(field)]; }
    // The field's memory variable: the variable prefix and the field's name; under
    // --mend the name in capitals, made unique in its first 10 characters.
    const std::string& variable(int field) const { return variables_[static_cast<std::size_t>(field)]; }
    // A memo field has no variable, nor under --mend a field whose name is no dBase
    // name: no procedure names that one.
    bool has_variable(int field) const { return !is_memo(this->field(field)) && !left_out(field); }
    bool left_out(int field) const { return field_names_[static_cast<std::size_t>(field)] == Names::kLeftOut; }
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

    // A name of at most a field name's length as two words read by moves of a fixed
    // size that overlap as needed (its first, middle and last byte where it is shorter
    // than four), and its length: together they hold every byte of it.
    struct NameWords {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        std::size_t size = 0;
        bool operator==(const NameWords&) const = default;
    };
    // Each field's name as the header holds it, and in capitals: the same for two
    // names exactly when they are the same ignoring case.
    struct FieldKey {
        NameWords exact;
        NameWords capitals;
    };
    template <typename Word>
    static std::uint64_t word_at(const char* p) {
        Word word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }
    // Eight bytes of a name at once, a to z made capitals: the bytes under 0x80 whose
    // low seven bits lie from 'a' to 'z' lose their 0x20 bit; no lane carries into the
    // next.
    static std::uint64_t in_capitals8(std::uint64_t word) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kHigh = 0x8080808080808080u;
        std::uint64_t low = word & ~kHigh;
        std::uint64_t from_a = low + (0x80 - 'a') * kOnes;
        std::uint64_t past_z = low + (0x80 - 'z' - 1) * kOnes;
        std::uint64_t lower = from_a & ~past_z & ~word & kHigh;
        return word ^ (lower >> 2);
    }
    static NameWords words_of(std::string_view name) {
        const char* p = name.data();
        std::size_t size = name.size();
        if (size >= 8) return {word_at<std::uint64_t>(p), word_at<std::uint64_t>(p + size - 8), size};
        if (size >= 4) return {word_at<std::uint32_t>(p), word_at<std::uint32_t>(p + size - 4), size};
        if (size == 0) return {};
        return {static_cast<std::uint64_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[size / 2]) << 8 |
                                           static_cast<unsigned char>(p[size - 1]) << 16),
                0, size};
    }
    static NameWords capitals_of(const NameWords& words) {
        return {in_capitals8(words.first), in_capitals8(words.last), words.size};
    }
    // The slot a name's probe begins at, the same for the name in any case: the words
    // hashed with the 0x20 bit of every byte set, which a letter's two cases share.
    template <std::size_t kOf>
    static std::size_t slot_of(const NameWords& words) {
        constexpr std::uint64_t kCaseBits = 0x2020202020202020u;
        std::uint64_t h = ((words.last | kCaseBits) * 0x9E3779B97F4A7C15u) ^ (words.first | kCaseBits) ^ words.size;
        h *= 0xFF51AFD7ED558CCDu;
        static_assert(std::has_single_bit(kOf));
        return static_cast<std::size_t>(h >> (64 - std::countr_zero(kOf)));  // the best-mixed bits
    }
    // This table's field of that name ignoring case, or -1: a name in capitals, as most
    // are, is its own key, and only another is made capitals.
    [[gnu::always_inline]] int field_by_key(std::string_view name) const {
        if (name.size() > static_cast<std::size_t>(kFieldNameBytes)) return -1;
        NameWords words = words_of(name);
        std::size_t start = slot_of<kSlots>(words);
        int field = field_along(start, words);
        if (field >= 0) return field;
        NameWords capitals = capitals_of(words);
        return capitals == words ? -1 : field_along(start, capitals);
    }
    // The field whose name in capitals has those words, along the probe from start.
    int field_along(std::size_t start, const NameWords& capitals) const {
        for (std::size_t at = start; slots_[at] >= 0; at = (at + 1) & (kSlots - 1))
            if (keys_[static_cast<std::size_t>(slots_[at])].capitals == capitals) return slots_[at];
        return -1;
    }
    // The token key whose capitals have those words, along the probe from start, or -1.
    int token_key_along(std::size_t start, const NameWords& capitals) const {
        for (std::size_t at = start; token_slots_[at] >= 0; at = (at + 1) & (kTokenSlots - 1))
            if (token_keys_[static_cast<std::size_t>(token_slots_[at])].capitals == capitals) return token_slots_[at];
        return -1;
    }
    // The forms of the fields' names a GET takes whole: made once.
    void add_token_keys();
    Target field_target(int field) const {
        if (field < 0) return {};
        return {field_names_[static_cast<std::size_t>(field)], field};
    }
    // True when the token begins `alias->` for this table's alias, in any case; the
    // arrow first: most names after another alias, or none, fail there.
    bool own_alias_at(std::string_view token) const {
        std::size_t size = alias_.size();
        if (size == 0 || token.size() < size + 2) return false;
        const char* alias = token.data();
        // in_capitals8 leaves every byte but a to z as it is, so on the alias's capitals
        // it matches just what same_ignoring_case matches.
        if (alias_mask_ != 0 && token.size() >= sizeof alias_word_) {
            std::uint64_t word = word_at<std::uint64_t>(alias) & alias_mask_;
            return word == alias_word_ || (in_capitals8(word) & alias_mask_) == alias_word_;
        }
        return alias[size] == '-' && alias[size + 1] == '>' && same_ignoring_case({alias, size}, alias_);
    }
    // get_target's answer for a token not found whole.
    Target other_target(std::string_view token) const;

    const RunState& run_;
    std::vector<FieldKey> keys_;
    // Every field by its name in any case, in table order along its probe chain, so
    // both finds meet the first of several fields first: twice as many slots as fields
    // can be, so a lookup ends after a few.
    static constexpr std::size_t kSlots = 2 * std::size_t{kMaxFields};
    std::int16_t slots_[kSlots];
    // Each field's name in capitals alone (where it holds no arrow) and after this
    // table's alias standing alone, where the form is at most kTokenKeyBytes long, with
    // what a GET of it names; in table order along their probe chains, so the first of
    // several fields of one name is met first, as find_field meets it.
    static constexpr std::size_t kTokenKeyBytes = 16;  // what two words of eight hold
    struct TokenKey {
        NameWords capitals;
        Target target;
    };
    std::vector<TokenKey> token_keys_;
    static constexpr std::size_t kTokenSlots = 4 * std::size_t{kMaxFields};
    std::int16_t token_slots_[kTokenSlots];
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
    std::vector<Names> field_names_;  // what a GET of each field names: kField, or kLeftOut
    std::string own_[3] = {"OPTION", "CORRECT", "RECN"};
    std::vector<std::string> changes_;
    std::unordered_set<std::string> created_;  // the keys of every variable the procedures create
};
