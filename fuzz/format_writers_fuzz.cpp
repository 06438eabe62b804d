// The four format-file procedures over any format file bytes and any field table,
// prefixes and alias: each writes its whole procedure, every line ended by CR LF, in
// bounded space, a sink that fails part way gets nothing more after its failure, and
// the one reading that serves all four writes what each writes from a reading of its own.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/format_rules.h"
#include "format/variable_names.h"
#include "fuzz_support.h"
#include "generator/format_procedures.h"
#include "generator/generator.h"
#include "procedure_text.h"
#include "settings/run_state.h"

namespace {

void check(bool fact, const char* what, const std::string& procedure) {
    if (!fact) {
        std::fprintf(stderr, "%s: %s\n", procedure.c_str(), what);
        std::abort();
    }
}

RunState run;

struct Procedure {
    const char* name;
    FormatProcedure procedure;
    FormatBody write;
    bool separator;
};
const Procedure kProcedures[] = {
    {"EDITDATA", FormatProcedure::kEditdata, write_editdata, true},
    {"DISPSCRN", FormatProcedure::kDispscrn, write_dispscrn, true},
    {"BLNKDISP", FormatProcedure::kBlnkdisp, write_blnkdisp, true},
    {"DISPDAT", FormatProcedure::kDispdat, write_dispdat, false},
};

// A few bytes from the end of the input, one at a time (the rest is the format file).
struct Tail {
    FuzzedDataProvider& input;
    unsigned byte() { return input.ConsumeIntegral<unsigned char>(); }
    std::string text(std::size_t most) {
        std::string s(byte() % (most + 1), '\0');
        for (char& c : s) c = static_cast<char>(byte());
        return s;
    }
};

// The field table is made from the names the format file refers to (what follows each
// "->"), so that lookups find fields as often as not; types and widths are random.
void fill_table(FieldTable& table, const std::string& format, Tail& tail) {
    table.count = 0;
    for (std::size_t at = format.find("->"); at != std::string::npos && table.count < kMaxFields;
         at = format.find("->", at + 2)) {
        std::size_t end = at + 2;
        while (end < format.size() && end - at - 2 < kFieldNameBytes && format[end] != ' ' && format[end] != '\n')
            ++end;
        FieldDescriptor& field = table.fields[table.count++];
        std::memset(field.name, 0, kFieldNameBytes);
        std::memcpy(field.name, format.data() + at + 2, end - at - 2);
        static const char kTypes[] = {'C', 'N', 'D', 'L', 'M', 'X', '\0'};
        field.type = kTypes[tail.byte() % sizeof kTypes];
        field.length = static_cast<unsigned char>(tail.byte());
        field.decimals = static_cast<unsigned char>(tail.byte());
    }
}

// What the one reading that serves all four writes, from the format file in a file of
// its own (the driver opens it by name).
std::string one_reading(const std::string& format) {
    char path[] = "/tmp/format_writers_fuzz.XXXXXX";
    int descriptor = mkstemp(path);
    check(descriptor >= 0, "no temporary file", "all four");
    bool written = write(descriptor, format.data(), format.size()) == static_cast<ssize_t>(format.size());
    close(descriptor);
    check(written, "temporary file not written", "all four");
    copy_text(run.settings.format_file_name, sizeof run.settings.format_file_name, path);
    struct : GenerationReport {
        void format_file_missing(const char*) override {
            check(false, "format file not found", "all four");
        }
    } report;
    LimitedSink sink(SIZE_MAX);
    {
        auto out = std::make_unique<ProcedureWriter>(sink);
        const VariableNames names(run);
        write_textual_format_procedures(run, names, *out, report);
        check(out->flush(), "flush failed", "all four");
    }
    unlink(path);
    return sink.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Tail tail{input};
    run = RunState{};
    Settings& settings = run.settings;
    copy_text(settings.variable_prefix, sizeof settings.variable_prefix, tail.text(kPrefixMax));
    copy_text(settings.procedure_prefix, sizeof settings.procedure_prefix, tail.text(kPrefixMax));
    bool alias_from_file = tail.byte() & 1;
    std::string alias = tail.text(12);
    std::size_t limit = sink_limit(tail.byte());
    // What is left is the format file, less the bytes the table takes from its end.
    std::string whole(reinterpret_cast<const char*>(data), input.remaining_bytes());
    std::string format = whole;
    fill_table(run.field_table, whole, tail);
    format.resize(input.remaining_bytes());
    // The alias as the format file writes it (the name before the first "->"), or any bytes.
    if (alias_from_file) {
        std::size_t arrow = format.find("->");
        std::size_t from = arrow == std::string::npos ? 0 : format.find_last_of(" \n", arrow);
        from = from == std::string::npos || arrow == std::string::npos ? 0 : from + 1;
        alias = arrow == std::string::npos ? "" : format.substr(from, arrow + 2 - from);
    }
    copy_text(run.alias_prefix, sizeof run.alias_prefix, alias);

    // The line units the writers take: each piece's stops, token, alias and clauses as
    // the searches of the piece alone find them.
    {
        std::vector<char> bytes(format.begin(), format.end());
        char none = 0;
        std::FILE* file = fmemopen(bytes.empty() ? &none : bytes.data(), bytes.size(), "rb");
        check(file != nullptr, "fmemopen failed", "FormatLineReader");
        const VariableNames names(run);
        FormatLineReader reader(file, run, names);
        FormatLine line;
        while (reader.next(line)) {
            StopLetters stops = find_stop_letters(line.text);
            check(line.stop == stops.say_get && line.screen_stop == stops.say_get_text, "stops differ",
                  "FormatLineReader");
            bool get = line.stop != kNoPosition && line.text[line.stop] == 'G';
            check(line.token == (get ? field_token(line.text, line.stop) : std::string_view()),
                  "token differs", "FormatLineReader");
            std::string_view unfed = without_line_feed(line.piece);
            std::size_t found = line.stop == kNoPosition ? kNoPosition
                                                         : find_alias(unfed, line.stop, run.alias_prefix);
            check(line.alias == found, "alias differs", "FormatLineReader");
            std::string_view clauses = get && unfed.size() - line.stop >= 3 ? unfed.substr(line.stop + 3)
                                                                            : "";
            check(line.say_clauses == clauses.substr(0, say_clause_length(clauses)), "clauses differ",
                  "FormatLineReader");
        }
        std::fclose(file);
    }

    std::string four;  // what the four write, each from a reading of its own
    for (const Procedure& procedure : kProcedures) {
        const std::string name = procedure.name;
        std::vector<char> bytes(format.begin(), format.end());
        char none = 0;
        std::FILE* file = fmemopen(bytes.empty() ? &none : bytes.data(), bytes.size(), "rb");
        check(file != nullptr, "fmemopen failed", name);
        LimitedSink sink(limit);
        {
            auto out = std::make_unique<ProcedureWriter>(sink);
            const VariableNames names(run);
            write_format_procedure_start(run, *out, procedure.procedure);
            procedure.write(run, names, *out, file);
            write_format_procedure_end(*out, procedure.procedure);
            bool flushed = out->flush();
            check(flushed == !sink.refused, "flush does not tell the failure", name);
        }
        std::fclose(file);
        check(sink.writes_after_refusal <= 1, "writes went on after the sink refused one", name);
        const std::string& text = sink.bytes;
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            check(at > 0 && text[at - 1] == '\r', "a line feed without its carriage return", name);
        // Every piece of at most 1022 characters gives one line of bounded length.
        check(text.size() <= 4096 + 64 * (format.size() + 1), "output out of proportion", name);
        if (sink.refused) continue;
        four += text;
        std::string head = crlf("PROCEDURE " + std::string(settings.procedure_prefix) + name + "\n**\n");
        check(text.compare(0, head.size(), head) == 0, "header block missing", name);
        std::string closing = procedure.separator ? "RETURN\r\n" + std::string(48, '*') + "\r\n"
                                                  : std::string("RETURN\r\n");
        check(text.size() >= closing.size() &&
                  text.compare(text.size() - closing.size(), closing.size(), closing) == 0,
              "closing lines missing", name);
    }
    if (limit == SIZE_MAX)
        check(one_reading(format) == four, "one reading differs from four", "all four");
    return 0;
}
