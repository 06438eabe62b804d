// An expression's names, scanned once from left to right.
#include "format/expression_names.h"

#include "ascii.h"
#include "format/format_text.h"

namespace {

// Scans an expression once with a cursor that moves only forward, handing out one name per call.
// Quoted texts, point words and numbers are stepped over first, so that the letters in them are
// not taken for names. What is left is a word, which an arrow, a colon or an opening bracket after
// it then sorts.
constexpr std::string_view kArrow = "->";

std::size_t word_end(std::string_view text, std::size_t at) {
    while (at < text.size() && is_word_byte(text[at])) ++at;
    return at;
}

// A name of dBase II's: words joined by `:`, from the word that ends at `at`.
bool colon_follows(std::string_view text, std::size_t at) {
    // A word byte must follow the colon: in `A: B` both stay plain names.
    return at + 1 < text.size() && text[at] == ':' && is_word_byte(text[at + 1]);
}

std::size_t past_colons(std::string_view text, std::size_t at) {
    while (colon_follows(text, at)) at = word_end(text, at + 1);
    return at;
}

bool before_call(std::string_view text, std::size_t end) {
    while (end < text.size() && is_blank(text[end])) ++end;
    return end < text.size() && text[end] == '(';
}

}  // namespace

bool ExpressionNames::next(ExpressionName& found) {
    std::string_view text = text_;
    while (at_ < text.size()) {
        char c = text[at_];
        if (std::size_t past = past_quoted_text(text, at_); past != at_) {
            at_ = past;
            continue;
        }
        if (c == '.' && at_ + 1 < text.size() && is_ascii_letter(text[at_ + 1])) {
            std::size_t past = past_point_word(text, at_);
            // Where no point word is recognised, only the point is passed, and the letters after
            // it are read as a name.
            at_ = past != at_ ? past : at_ + 1;
            continue;
        }
        if (!is_word_byte(c)) {
            ++at_;
            continue;
        }
        std::size_t start = at_;
        std::size_t end = word_end(text, start);
        if (is_digit(c)) {  // a number, its decimals too
            // A point belongs to the number only before a digit: `1.5` is taken whole, while
            // `1.AND.` stops after the 1 and leaves `.AND.` to the branch above.
            while (end < text.size() && (is_word_byte(text[end]) ||
                                         (text[end] == '.' && end + 1 < text.size() && is_digit(text[end + 1]))))
                ++end;
            at_ = end;
            continue;
        }
        // Clears the alias and kind of the name before. A skipped function name is written here
        // too, so found means nothing after a false return.
        found = ExpressionName{};
        found.start = start;
        found.name = text.substr(start, end - start);
        // Without a word after the arrow that starts with no digit, as in `A->1`, A is returned as
        // a plain name.
        bool arrow = text.substr(end, kArrow.size()) == kArrow && end + kArrow.size() < text.size() &&
                     is_word_byte(text[end + kArrow.size()]) && !is_digit(text[end + kArrow.size()]);
        if (arrow) {
            found.alias = found.name;
            std::size_t name_start = end + kArrow.size();
            end = word_end(text, name_start);
            found.name = text.substr(name_start, end - name_start);
            found.kind = same_ignoring_case(found.alias, "M") ? ExpressionName::Kind::kMemoryVariable
                                                              : ExpressionName::Kind::kAliased;
        }
        // Tested before the bracket, so `A:B(` is still returned as a name. After an alias the
        // whole of `A->B:C` becomes the name, as it is cut from start.
        if (colon_follows(text, end)) {
            end = past_colons(text, end);
            found.kind = ExpressionName::Kind::kNoDbaseName;
            found.alias = {};
            found.name = text.substr(start, end - start);
        } else if (!arrow && before_call(text, end)) {
            at_ = end;  // a function's name; its arguments follow
            continue;
        }
        found.end = end;
        at_ = end;
        return true;
    }
    return false;
}

std::string_view first_no_dbase_name(std::string_view expression) {
    // Only a colon joins words into such a name, and most expressions hold none.
    if (expression.find(':') == std::string_view::npos) return {};
    // The view returned points into the expression's own text, so it lasts only as long as that
    // does.
    ExpressionNames names(expression);
    ExpressionName found;
    while (names.next(found))
        if (found.kind == ExpressionName::Kind::kNoDbaseName) return found.name;
    return {};
}
