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

namespace {

// What a blanking SAY writes for a field whose width its type gives: SAY SPACE( the
// width, the statement's end and the field's name as a comment. Empty for a field
// blanked by LEN() of its value.
struct BlankTail {
    std::string text;
    bool is_run = true;  // the name, from the data file's header, holds no line feed
};

BlankTail blank_tail(const FieldDescriptor& field) {
    BlankTail tail;
    int width = blank_width(field, false);
    if (width == kNoBlankWidth) return tail;
    std::string_view name = field_name(field);
    tail.text = "SAY SPACE(" + std::to_string(width) + ")   &&" + std::string(name);
    tail.is_run = name.find('\n') == std::string_view::npos;
    return tail;
}

// What every line of a run is written with.
struct LineContext {
    LineContext(const RunState& run, const VariableNames& variable_names)
        : names(variable_names), alias(std::string_view(run.alias_prefix)), variable_prefix(run.settings.variable_prefix),
          prefix_is_run(variable_prefix.find('\n') == std::string_view::npos) {
        for (int i = 0; i < run.field_table.count; ++i) blank_tails.push_back(blank_tail(names.field(i)));
    }
    // The prefix comes from the settings, which may hold a line feed; it is looked for once.
    void write_variable_prefix(ProcedureWriter& out) const {
        if (prefix_is_run) out.write_run(variable_prefix);
        else out.write_output(variable_prefix);
    }
    const VariableNames& names;
    std::string_view alias;
    std::string_view variable_prefix;
    bool prefix_is_run;
    std::vector<BlankTail> blank_tails;  // made once a run, one a field
};

// Copies the line, its first alias prefix from the stop letter on (found by the
// line's reader) replaced by the variable prefix, and ends it: a piece that came
// without a line feed gets one, so that the next output line does not run on. The
// piece holds no line feed but its last byte, so its text goes over in runs.
inline void write_with_variable(const LineContext& context, ProcedureWriter& out, const FormatLine& line) {
    std::string_view text = without_line_feed(line.piece);
    if (line.alias == kNoPosition) {
        out.write_line(text);
        return;
    }
    std::string_view before = text.substr(0, line.alias);
    std::string_view after = text.substr(line.alias + context.alias.size());
    if (context.prefix_is_run) {
        out.write_line(before, context.variable_prefix, after);
        return;
    }
    out.write_run(before);
    out.write_output(context.variable_prefix);
    out.write_run(after);
    out.end_line();
}

// The blanking SAY for the field a GET names (-1 for none) after the line's start: as
// wide as its type says, else as wide as whatever the token names, so the line stays a
// valid statement.
inline void write_blank_say(const LineContext& context, ProcedureWriter& out, std::string_view start, int field,
                            std::string_view token) {
    const BlankTail* tail = field < 0 ? nullptr : &context.blank_tails[static_cast<std::size_t>(field)];
    if (tail == nullptr || tail->text.empty()) {
        out.write_line(start, std::string_view("SAY SPACE(LEN("), token, std::string_view("))"));
    } else if (tail->is_run) {
        out.write_line(start, std::string_view(tail->text));
    } else {
        out.write_run(start);
        out.write_output(tail->text);
        out.end_line();
    }
}

// What each procedure writes for one line of the format file.
inline void editdata_line(const LineContext& context, const FormatLine& line, ProcedureWriter& out) {
    if (line.stop_letter() == 'G') write_with_variable(context, out, line);
}

inline void dispscrn_line(const LineContext& context, const FormatLine& line, ProcedureWriter& out) {
    char letter = line.screen_stop_letter();
    if (letter == 'T') out.write_line(without_line_feed(line.piece));
    else if (letter == 'S') write_with_variable(context, out, line);
}

inline void blnkdisp_line(const LineContext& context, const FormatLine& line, ProcedureWriter& out) {
    if (line.stop_letter() == 'G') write_blank_say(context, out, line.text.substr(0, line.stop), line.field, line.token);
}

inline void dispdat_line(const LineContext&, const FormatLine& line, ProcedureWriter& out) {
    if (line.stop_letter() == 'G') out.write_line(line.text.substr(0, line.stop), std::string_view("SAY"), line.say_clauses);
}

using LineWriter = void (*)(const LineContext&, const FormatLine&, ProcedureWriter&);
constexpr LineWriter kLineWriters[] = {editdata_line, dispscrn_line, blnkdisp_line, dispdat_line};

void write_body(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format,
                FormatProcedure procedure) {
    LineWriter write_line = kLineWriters[static_cast<int>(procedure)];
    LineContext context(run, names);
    FormatLineReader reader(format, run, names);
    FormatLine line;
    while (reader.next(line) && !out.failed()) write_line(context, line, out);
}

// The textual rules' bodies: each line of the file scanned once, for all four.
class TextualBodies final : public FormatBodies {
public:
    TextualBodies(const RunState& run, const VariableNames& names) : run_(run), names_(names) {}

    void write_all(std::FILE* format, ProcedureWriter* const (&writers)[4]) override {
        LineContext context(run_, names_);
        FormatLineReader reader(format, run_, names_);
        FormatLine line;
        while (reader.next(line) && !writers[0]->failed()) {
            editdata_line(context, line, *writers[0]);
            dispscrn_line(context, line, *writers[1]);
            blnkdisp_line(context, line, *writers[2]);
            dispdat_line(context, line, *writers[3]);
        }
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
    // On the heap: each holds a block, more than a small stack should carry.
    std::unique_ptr<HeldBody> held[std::size(kHeldProcedures)];
    if (format != nullptr)
        for (auto& body : held) body = std::make_unique<HeldBody>();
    if (!out.failed()) {
        write_format_procedure_start(run, out, FormatProcedure::kEditdata);
        if (format != nullptr) {
            ProcedureWriter* const writers[4] = {&out, &held[0]->writer(), &held[1]->writer(), &held[2]->writer()};
            bodies.write_all(format, writers);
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

void write_textual_format_procedures(const RunState& run, const VariableNames& names, ProcedureWriter& out,
                                     GenerationReport& report) {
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
