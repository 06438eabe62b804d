// EDITDATA, DISPSCRN, BLNKDISP and DISPDAT: the one driver of the four, and the bodies
// made from the format file's screen statements by purely textual rules, one piece of
// the file at a time.
#include "generator/format_procedures.h"

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/files.h"
#include "format/format_rules.h"
#include "generator/held_body.h"
#include "generator/write_behind.h"

namespace {

// Runs from the format file's pieces may be copied by whole blocks.
static_assert(FormatReader::kReadableAfter >= ProcedureWriter::kCopyBlock);

// A text kept with ProcedureWriter::kCopyBlock bytes of 0 after it, so that a line of
// it is copied by whole blocks, as the pieces of the format file are.
class PaddedText {
public:
    explicit PaddedText(std::string_view text = {}) : bytes_(text), size_(text.size()) {
        bytes_.append(ProcedureWriter::kCopyBlock, '\0');
    }
    std::string_view text() const { return {bytes_.data(), size_}; }

private:
    std::string bytes_;
    std::size_t size_;
};

constexpr PaddedLiteral kSay = padded("SAY");
constexpr PaddedLiteral kSaySpaceLen = padded("SAY SPACE(LEN(");
constexpr PaddedLiteral kCloseBoth = padded("))");
constexpr PaddedLiteral kNothing = padded("");

// A view the reader leaves empty may have no data: then the padded empty text, so that
// it can be copied by whole blocks.
inline std::string_view readable(std::string_view run) { return run.empty() ? kNothing.text() : run; }

// What a blanking SAY writes for a field whose width its type gives: SAY SPACE( the
// width, the statement's end and the field's name as a comment. Empty for a field
// blanked by LEN() of its value.
struct BlankTail {
    PaddedText text;
    bool is_run = true;  // the name, from the data file's header, holds no line feed
};

BlankTail blank_tail(const FieldDescriptor& field) {
    BlankTail tail;
    int width = blank_width(field, false);
    if (width == kNoBlankWidth) return tail;
    std::string_view name = field_name(field);
    tail.text = PaddedText("SAY SPACE(" + std::to_string(width) + ")   &&" + std::string(name));
    tail.is_run = name.find('\n') == std::string_view::npos;
    return tail;
}

// What every line of a run is written with.
struct LineContext {
    LineContext(const RunState& run, const VariableNames& variable_names)
        : names(variable_names),
          alias(std::string_view(run.alias_prefix)),
          variable_prefix(run.settings.variable_prefix),
          prefix_is_run(variable_prefix.text().find('\n') == std::string_view::npos) {
        blank_tails.emplace_back();
        for (int i = 0; i < run.field_table.count; ++i)
            blank_tails.push_back(blank_tail(names.field(i)));
    }
    const VariableNames& names;
    std::string_view alias;
    // The prefix comes from the settings, which may hold a line feed; it is looked for once.
    PaddedText variable_prefix;
    bool prefix_is_run;
    // Made once a run: one a field, after an empty one for a token that names none.
    std::vector<BlankTail> blank_tails;
    const BlankTail& blank_tail_of(int field) const {
        return blank_tails[static_cast<std::size_t>(field) + 1];
    }
};

// A variable prefix that holds a line feed, written as the file has it: out of line.
[[gnu::noinline]] void write_with_other_prefix(ProcedureWriter& out, std::string_view before, std::string_view prefix,
                                               std::string_view after) {
    out.write_run(before);
    out.write_output(prefix);
    out.write_run(after);
    out.end_line();
}

// A blanking tail whose field name holds a line feed: out of line.
[[gnu::noinline]] void write_with_other_tail(ProcedureWriter& out, std::string_view start, std::string_view tail) {
    out.write_run(start);
    out.write_output(tail);
    out.end_line();
}

// The line's text (the piece without its line feed), its first alias prefix from the
// stop letter on (found by the line's reader) replaced by the variable prefix, and
// ended: a piece that came without a line feed gets one, so that the next output line
// does not run on.
[[gnu::always_inline]] inline void write_with_variable(const LineContext& context, ProcedureWriter& out,
                                                       std::string_view text, std::size_t alias) {
    if (alias == kNoPosition) {
        out.write_padded_line(text);
        return;
    }
    // The reader found the whole alias in the text.
    std::string_view before(text.data(), alias);
    std::size_t after_alias = alias + context.alias.size();
    std::string_view after(text.data() + after_alias, text.size() - after_alias);
    std::string_view prefix = context.variable_prefix.text();
    if (context.prefix_is_run) {
        out.write_padded_line(before, prefix, after);
        return;
    }
    write_with_other_prefix(out, before, prefix, after);
}

// The blanking SAY for the field a GET names (-1 for none) after the line's start: as
// wide as its type says, else as wide as whatever the token names, so the line stays a
// valid statement.
[[gnu::always_inline]] inline void write_blank_say(const LineContext& context, ProcedureWriter& out,
                                                   std::string_view start, int field, std::string_view token) {
    const BlankTail& tail = context.blank_tail_of(field);
    std::string_view text = tail.text.text();
    if (text.empty()) {
        out.write_padded_line(start, kSaySpaceLen.text(), readable(token), kCloseBoth.text());
    } else if (tail.is_run) {
        out.write_padded_line(start, text);
    } else {
        write_with_other_tail(out, start, text);
    }
}

// The procedures a line is written for, a bit each by FormatProcedure.
constexpr unsigned procedure_bit(FormatProcedure procedure) { return 1u << static_cast<int>(procedure); }
constexpr unsigned kAllFour = 0xf;

// What EDITDATA, BLNKDISP and DISPDAT (those of them in `kFor`) write for a line whose
// stop letter is a G.
template <unsigned kFor>
[[gnu::always_inline]] inline void write_get_lines(const LineContext& context, const FormatLine& line,
                                                   std::string_view text, ProcedureWriter* const* writers) {
    std::string_view start(line.piece.data(), line.stop);
    if constexpr ((kFor & procedure_bit(FormatProcedure::kEditdata)) != 0)
        write_with_variable(context, *writers[static_cast<int>(FormatProcedure::kEditdata)], text, line.alias);
    if constexpr ((kFor & procedure_bit(FormatProcedure::kBlnkdisp)) != 0)
        write_blank_say(context, *writers[static_cast<int>(FormatProcedure::kBlnkdisp)], start,
                        line.field, line.token);
    if constexpr ((kFor & procedure_bit(FormatProcedure::kDispdat)) != 0)
        writers[static_cast<int>(FormatProcedure::kDispdat)]->write_padded_line(
            start, kSay.text(), readable(line.say_clauses));
}

// What the procedures in `kFor` write for one line of the format file, each to its
// writer (writers[procedure]), told once from DISPSCRN's stop letter: an S or a G
// there is the others' stop letter too, as no T comes before it; after a T the
// others' own is looked at.
template <unsigned kFor>
inline void write_format_line(const LineContext& context, const FormatLine& line,
                              ProcedureWriter* const* writers) {
    constexpr bool kDispscrn = (kFor & procedure_bit(FormatProcedure::kDispscrn)) != 0;
    ProcedureWriter* dispscrn = writers[static_cast<int>(FormatProcedure::kDispscrn)];
    std::string_view text = without_line_feed(line.piece);
    switch (line.screen_stop_letter()) {
    case 'S':
        if constexpr (kDispscrn) write_with_variable(context, *dispscrn, text, line.alias);
        break;
    case 'G': write_get_lines<kFor>(context, line, text, writers); break;
    case 'T':
        // The others' stop letter is read before anything is written.
        if (line.stop_letter() == 'G') write_get_lines<kFor>(context, line, text, writers);
        if constexpr (kDispscrn) dispscrn->write_padded_line(text);
        break;
    default: break;
    }
}

template <FormatProcedure kProcedure>
void write_procedure_body(const RunState& run, const VariableNames& names, ProcedureWriter& out,
                          std::FILE* format) {
    ProcedureWriter* writers[4] = {};
    writers[static_cast<int>(kProcedure)] = &out;
    LineContext context(run, names);
    FormatLineReader reader(format, run, names);
    reader.for_each_piece([&](const FormatLine& line) {
        if (out.failed()) return false;
        write_format_line<procedure_bit(kProcedure)>(context, line, writers);
        return true;
    });
}

void write_body(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format,
                FormatProcedure procedure) {
    switch (procedure) {
    case FormatProcedure::kEditdata:
        return write_procedure_body<FormatProcedure::kEditdata>(run, names, out, format);
    case FormatProcedure::kDispscrn:
        return write_procedure_body<FormatProcedure::kDispscrn>(run, names, out, format);
    case FormatProcedure::kBlnkdisp:
        return write_procedure_body<FormatProcedure::kBlnkdisp>(run, names, out, format);
    case FormatProcedure::kDispdat:
        return write_procedure_body<FormatProcedure::kDispdat>(run, names, out, format);
    }
}

// The textual rules' bodies: each line of the file scanned once, for all four.
class TextualBodies final : public FormatBodies {
public:
    TextualBodies(const RunState& run, const VariableNames& names) : run_(run), names_(names) {}

    void write_all(FormatSource format, ProcedureWriter* const (&writers)[4]) override {
        LineContext context(run_, names_);
        FormatLineReader reader(format, run_, names_);
        reader.for_each_piece([&](const FormatLine& line) {
            if (writers[0]->failed()) return false;
            write_format_line<kAllFour>(context, line, writers);
            return true;
        });
    }
    void write_one(FormatProcedure procedure, std::FILE* format, ProcedureWriter& out) override {
        write_body(run_, names_, out, format, procedure);
    }

private:
    const RunState& run_;
    const VariableNames& names_;
};

constexpr FormatProcedure kHeldProcedures[] = {FormatProcedure::kDispscrn, FormatProcedure::kBlnkdisp,
                                               FormatProcedure::kDispdat};

}  // namespace

// One reading serves all four, so all four see the file as it was at that reading.
void write_format_procedures(const RunState& run, ProcedureWriter& out, GenerationReport& report,
                             FormatBodies& bodies) {
    bool wanted = !run.settings.no_format_file;
    std::FILE* format = wanted ? open_format_file(format_file_of(run.settings)) : nullptr;
    if (wanted && format == nullptr)
        report.format_file_missing(format_file_missing_message(run.settings.format_file_name).c_str());
    // On the heap: each holds a block, more than a small stack should carry. Not
    // zeroed first: a writer's block is read only as far as it is written.
    std::unique_ptr<HeldBody> held[std::size(kHeldProcedures)];
    if (format != nullptr)
        for (auto& body : held) body = std::make_unique_for_overwrite<HeldBody>();
    if (!out.failed()) {
        write_format_procedure_start(run, out, FormatProcedure::kEditdata);
        if (format != nullptr) {
            ProcedureWriter* const writers[4] = {&out, &held[0]->writer(), &held[1]->writer(),
                                                 &held[2]->writer()};
            FormatReadAhead ahead(format);
            bodies.write_all(ahead.source(), writers);
        }
        write_format_procedure_end(out, FormatProcedure::kEditdata);
    }
    for (std::size_t i = 0; i < std::size(kHeldProcedures) && !out.failed(); ++i) {
        FormatProcedure procedure = kHeldProcedures[i];
        write_format_procedure_start(run, out, procedure);
        if (format != nullptr && !held[i]->copy_to(out)) {
            std::rewind(format);
            bodies.write_one(procedure, format, out);
        }
        release_held_body(std::move(held[i]));
        write_format_procedure_end(out, procedure);
    }
    if (format != nullptr) std::fclose(format);
}

void write_textual_format_procedures(const RunState& run, const VariableNames& names,
                                     ProcedureWriter& out, GenerationReport& report) {
    TextualBodies bodies(run, names);
    write_format_procedures(run, out, report, bodies);
}

void write_editdata(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format) {
    write_body(run, names, out, format, FormatProcedure::kEditdata);
}

void write_dispscrn(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format) {
    write_body(run, names, out, format, FormatProcedure::kDispscrn);
}

void write_blnkdisp(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format) {
    write_body(run, names, out, format, FormatProcedure::kBlnkdisp);
}

void write_dispdat(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format) {
    write_body(run, names, out, format, FormatProcedure::kDispdat);
}
