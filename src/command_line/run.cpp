// The batch run: each data file read as the interactive program reads it, then the
// structure listing, the checks, or the procedure file through the same generator.
#include "command_line/run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command_line/json_report.h"
#include "command_line/json_writer.h"
#include "command_line/options.h"
#include "cp437.h"
#include "dbf/structure.h"
#include "files/files.h"
#include "files/run_inputs.h"
#include "format/hazards.h"
#include "generator/generation.h"
#include "generator/generator.h"
#include "generator/output_place.h"
#include "generator/run_checks.h"
#include "settings/settings.h"

namespace {

constexpr const char* kProgram = "scriblet-gen: ";

void say(const std::string& text) {
    std::string line = kProgram + text + "\n";
    std::fputs(line.c_str(), stderr);
}

// The reason the system (or the file layer) gave, when it gave one.
std::string reason(int error) { return error != 0 ? std::string(": ") + file_error_text(error) : ""; }

// Standard output as the run writes it. Why it first failed is kept from that write
// to the end of the run: the writes after it, and the final flush, may fail without
// saying why again.
class StandardOutput final : public OutputSink {
public:
    bool write(const char* data, std::size_t size) override {
        if (std::fwrite(data, 1, size, stdout) == size) return true;
        keep_error();
        return false;
    }
    void put(const std::string& text) {
        if (std::fputs(text.c_str(), stdout) == EOF) keep_error();
    }
    // What is written so far handed on at once, as a warning is.
    void flush() {
        if (std::fflush(stdout) != 0) keep_error();
    }
    // Everything written and nothing lost on the way: status, else told and kGenFailed.
    int finish(int status) {
        flush();
        if (error_ != 0 || std::ferror(stdout)) {
            say("standard output: Unable to write output file" + reason(error_));
            return kGenFailed;
        }
        return status;
    }

private:
    void keep_error() {
        if (error_ == 0) error_ = errno != 0 ? errno : EIO;
    }

    int error_ = 0;
};

int usage_error(const std::string& text) {
    say(text);
    std::fputs("Try 'scriblet-gen --help' for more information.\n", stderr);
    return kGenUsage;
}

// A name from the command line into a name field of the run, in code page 437.
bool hold_name(const std::string& typed, char* field, std::size_t capacity) {
    std::string held;
    if (!utf8_to_cp437(typed.c_str(), held) || held.size() + 1 > capacity) return false;
    std::memcpy(field, held.c_str(), held.size() + 1);
    return true;
}

// What the file is instead, after "is not a dbase III data file".
std::string refusal_note(HeaderRefusal refusal, const DbfHeader& header) {
    char first_byte[8];
    std::snprintf(first_byte, sizeof first_byte, "0x%02X", unsigned{header.version});
    switch (refusal) {
    case HeaderRefusal::kShorterThanHeader: return " (shorter than a header)";
    case HeaderRefusal::kOtherKind:
        return std::string(" (first byte ") + first_byte + ": " + kind_with_article(table_kind(header.version)) + ")";
    case HeaderRefusal::kTooManyDescriptors: return " (more than 256 field descriptors)";
    case HeaderRefusal::kEndsInsideDescriptors: return " (the file ends inside its field descriptors)";
    case HeaderRefusal::kNone: break;
    }
    return "";
}

void hold_setting(const std::string& value, char* field) {
    std::memcpy(field, value.c_str(), value.size() + 1);
}

// -o's file, held in field; false, with failure saying why, when it cannot be.
bool hold_output_name(const GenOptions& options, char* field, std::string& failure) {
    if (hold_name(options.output_file, field, kNameCapacity)) return true;
    failure = escaped_text(options.output_file) + ": Unable to create output file: the name cannot be used";
    return false;
}

// Where a run's text goes: standard output, or a file written beside its target and
// renamed into place once complete.
struct Destination {
    bool standard_output = true;
    StandardOutput* standard = nullptr;  // the run's standard output
    FileName name{""};                   // the file
    bool force = false;                  // an existing file may be replaced
};

// Where the options send this mode's output: a generation's to the procedure file
// (output_name: derived, or -o's), --structure's to standard output unless -o names a
// file, --check's always to standard output.
Destination destination_of(const GenOptions& options, const FileName& output_name, StandardOutput& standard) {
    Destination place;
    place.standard = &standard;
    place.force = options.force;
    bool named = !options.output_file.empty() && options.output_file != "-";
    switch (options.mode) {
    case GenMode::kGenerate: place.standard_output = options.output_file == "-"; break;
    case GenMode::kStructure: place.standard_output = !named; break;
    case GenMode::kCheck: place.standard_output = true; break;
    }
    if (!place.standard_output) place.name = output_name;
    return place;
}

// A file as the messages name it: its path as found on the file system, as the JSON
// and the warnings give it; a part that does not exist, as held.
std::string found_name(const FileName& name) { return escaped_text(resolve_name(name)); }

// What the output is called in messages.
std::string output_shown(const Destination& place) {
    return place.standard_output ? "standard output" : found_name(place.name);
}

// Every input of every data file of the run, gathered before any output is opened,
// and which data file is at work (-1: the whole run's JSON).
struct RunFiles {
    RunInputs inputs;
    int table = -1;
};

// Never an input of the run nor an output it has already written. Told and true when
// it is. Standard output was looked at once, before the first data file.
bool output_is_input(const RunFiles& files, const Destination& place) {
    if (place.standard_output) return false;
    const RunInput* input = files.inputs.find(place.name);
    if (input == nullptr) return false;
    say(output_shown(place) + ": " + input_refusal(*input, files.table));
    return true;
}

// An existing file stays unless --force was given. Told and true when it stays.
bool output_kept(const Destination& place) {
    if (place.standard_output || place.force || !output_file_exists(place.name)) return false;
    say(output_shown(place) + ": Output file already exists (--force replaces it)");
    return true;
}

bool output_refused(const RunFiles& files, const Destination& place) {
    return output_is_input(files, place) || output_kept(place);
}

// The one way output is written, refusals already made: on standard output, or into a
// temporary file beside the target that replaces it only once complete.
int write_output(const Destination& place, const Producer& produce) {
    std::string output = output_shown(place);
    int error = 0;
    if (place.standard_output) {
        if (!produce(*place.standard, error)) {
            say(output + ": Unable to write output file" + reason(error));
            return kGenFailed;
        }
        return place.standard->finish(kGenDone);
    }
    WriteResult result = write_output_file(place.name, produce);
    switch (result.outcome) {
    case WriteResult::kNotCreated: say(output + ": Unable to create output file" + reason(result.error)); return kGenFailed;
    case WriteResult::kNotWritten: say(output + ": Unable to write output file" + reason(result.error)); return kGenFailed;
    case WriteResult::kWritten: break;
    }
    return kGenDone;
}

int write_text(const Destination& place, const std::string& text) {
    return write_output(place, [&](OutputSink& sink, int& error) {
        errno = 0;
        if (sink.write(text.data(), text.size())) return true;
        error = errno;
        return false;
    });
}

// Every warning of one data file, made into text as it comes and told at once, or
// kept for the JSON.
class RunWarnings final : public WarningSink, public GenerationReport {
public:
    enum class Told { kOnOutput, kOnError, kNowhere, kKept };

    // standard: where kOnOutput tells them.
    RunWarnings(const RunState& run, Told told, StandardOutput* standard = nullptr)
        : run_(run), told_(told), standard_(standard) {}

    void warning(const CheckWarning& found) override {
        ++count_;
        switch (told_) {
        case Told::kOnOutput:
            standard_->put(warning_line(found) + "\n");
            standard_->flush();
            break;
        case Told::kOnError: say("warning: " + warning_line(found)); break;
        case Told::kNowhere: break;
        case Told::kKept: kept_.push_back(found); break;
        }
    }
    void format_file_missing(const char* message) override {
        warning(format_file_missing_warning(resolve_name(format_file_of(run_.settings)), message));
    }

    int count() const { return count_; }
    const std::vector<CheckWarning>& kept() const { return kept_; }

private:
    const RunState& run_;
    Told told_;
    StandardOutput* standard_;
    int count_ = 0;
    std::vector<CheckWarning> kept_;
};

// The listing with every byte of its names as its glyph.
std::string shown_listing(const RunState& run) {
    std::string listing = structure_listing(run.data_file_name, run.header, run.stored_table);
    std::string text;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        text += cp437_glyphs(std::string_view(listing).substr(start, end - start)) + "\n";
        start = end + 1;
    }
    return text;
}

int check(const RunState& run, const VariableNames& names, RunWarnings& warnings) {
    check_run(run, names, warnings, true);
    return warnings.count() > 0 ? kGenWarnings : kGenDone;
}

// The table's and the format file's warnings, on standard error before the file is made.
// With --quiet none would be shown, so the format file is not read for them. A missing
// format file is the generation's to tell, as the interactive run does.
void warn_before_generating(const RunState& run, const VariableNames& names, RunWarnings& warnings, bool quiet) {
    if (!quiet) check_run(run, names, warnings, false);
}

int generate(const RunState& run, const VariableNames& names, const Destination& place, bool quiet) {
    RunWarnings warnings(run, quiet ? RunWarnings::Told::kNowhere : RunWarnings::Told::kOnError);
    warn_before_generating(run, names, warnings, quiet);
    return write_output(place, [&](OutputSink& sink, int& error) {
        return write_procedure_output(run, names, warnings, sink, error);
    });
}

// The data file opened, its header read and the names derived, as at the interactive
// program's start; then the options in place of what the dialogs would change. On
// failure, failure says why, for the caller to tell.
int prepare_run(const GenOptions& options, const std::string& typed, RunState& run, std::string& failure) {
    Settings& settings = run.settings;
    // Room for the ".DBF" that normalising may append.
    if (!hold_name(typed, run.data_file_name, kNameCapacity - 4)) {
        failure = "error accessing " + escaped_text(typed) + ": the name cannot be used";
        return kGenFailed;
    }
    // Known before the start, so that a refused table's inputs honour it too.
    settings.no_format_file = options.no_format;
    // Any table is listed; only one whose every field dBase III holds is generated from.
    const RunStart start = start_run(run, StartRules{false, options.mode != GenMode::kStructure});
    std::string data_name = found_name(data_file_of(run));
    switch (start.outcome) {
    case RunStart::kNotOpened: failure = "error accessing " + data_name + reason(start.error); return kGenFailed;
    case RunStart::kNotDbase:
        failure = data_name + " is not a dbase III data file" + refusal_note(start.header_refusal, run.header);
        return kGenFailed;
    case RunStart::kFieldUnheld:
        failure = data_name + ": " + unheld_field_text(run.stored_table, start.unheld_field);
        return kGenFailed;
    case RunStart::kStarted: break;
    }
    if (!options.output_file.empty() && options.output_file != "-" &&
        !hold_output_name(options, settings.output_file_name, failure))
        return kGenFailed;
    // A name given is held as given; it has no other spelling to try first.
    if (!options.output_file.empty()) settings.output_file_typed[0] = '\0';
    if (!options.format_file.empty() &&
        !hold_name(options.format_file, settings.format_file_name, kNameCapacity)) {
        failure = escaped_text(options.format_file) + ": the format file name cannot be used";
        return kGenFailed;
    }
    if (!options.format_file.empty()) settings.format_file_typed[0] = '\0';
    hold_setting(options.variable_prefix, settings.variable_prefix);
    hold_setting(options.procedure_prefix, settings.procedure_prefix);
    hold_setting(options.default_date, settings.default_date);
    settings.mend = options.mend;
    return kGenDone;
}

// The JSON of every data file, written once all have been read.
struct JsonReport {
    JsonWriter json;
    Destination place;
};

// This mode's output of one data file, its destination already allowed.
int write_mode(const GenOptions& options, const RunState& run, const VariableNames& names, const Destination& place) {
    switch (options.mode) {
    case GenMode::kStructure: return write_text(place, shown_listing(run));
    case GenMode::kCheck: {
        RunWarnings warnings(run, options.quiet ? RunWarnings::Told::kNowhere : RunWarnings::Told::kOnOutput,
                             place.standard);
        return place.standard->finish(check(run, names, warnings));
    }
    case GenMode::kGenerate: break;
    }
    return generate(run, names, place, options.quiet);
}

int run_mode(const GenOptions& options, const RunState& run, RunFiles& files, StandardOutput& standard,
             JsonReport* report) {
    const VariableNames names(run);
    if (report != nullptr) {
        if (options.mode == GenMode::kStructure) {
            write_table_object(report->json, run, nullptr);
            return kGenDone;
        }
        RunWarnings warnings(run, RunWarnings::Told::kKept);
        int status = check(run, names, warnings);
        write_table_object(report->json, run, &warnings.kept());
        return status;
    }
    Destination place = destination_of(options, output_file_of(run.settings), standard);
    if (output_refused(files, place)) return kGenFailed;
    int status = write_mode(options, run, names, place);
    // No later data file's output may replace this one.
    if (status == kGenDone && !place.standard_output)
        files.inputs.add(place.name, InputRole::kWrittenOutput, files.table, run.data_file_name);
    return status;
}

// One data file, handled as if it were the only one given.
int handle_data_file(const GenOptions& options, const std::string& typed, RunFiles& files,
                     StandardOutput& standard, JsonReport* report) {
    auto run = std::make_unique<RunState>();
    std::string failure;
    int status = prepare_run(options, typed, *run, failure);
    if (status == kGenDone) {
        status = run_mode(options, *run, files, standard, report);
    } else {
        say(failure);
        std::string file =
            run->data_file_name[0] != '\0' ? resolve_name(data_file_of(*run)) : typed;
        if (report != nullptr) write_error_object(report->json, file, failure);
    }
    end_run(*run);
    return status;
}

// Several data files: a failure outweighs a warning, and a warning a clean run.
int combined(int so_far, int status) {
    auto weight = [](int outcome) {
        return outcome == kGenFailed ? 2 : outcome == kGenWarnings ? 1 : 0;
    };
    return weight(status) > weight(so_far) ? status : so_far;
}

// Every data file's inputs, before any output is opened: each table read as its run
// will read it (the header says whether it has a memo file), nothing told.
void gather_all_inputs(const GenOptions& options, RunInputs& inputs) {
    for (std::size_t i = 0; i < options.data_files.size(); ++i) {
        auto run = std::make_unique<RunState>();
        std::string failure;
        prepare_run(options, options.data_files[i], *run, failure);
        gather_inputs(*run, static_cast<int>(i), inputs);
        end_run(*run);
    }
}

// Standard output or standard error on an input, in any mode, refuses the whole run
// before anything is written to either: told on standard error unless that is one.
bool standard_stream_is_input(const RunFiles& files) {
    if (files.inputs.find_descriptor(STDERR_FILENO) != nullptr) return true;
    const RunInput* input = files.inputs.find_descriptor(STDOUT_FILENO);
    if (input == nullptr) return false;
    say("standard output: " + input_refusal(*input, files.table));
    return true;
}

int run_all(const GenOptions& options, StandardOutput& standard) {
    FolderListings listings;  // many tables in one folder: one listing of it
    auto files = std::make_unique<RunFiles>();
    gather_all_inputs(options, files->inputs);
    // An output of the whole run is the one table's own when there is one table.
    files->table = options.data_files.size() == 1 ? 0 : -1;
    if (standard_stream_is_input(*files)) return kGenUsage;
    int status = kGenDone;
    if (!options.json) {
        for (std::size_t i = 0; i < options.data_files.size(); ++i) {
            files->table = static_cast<int>(i);
            status = combined(status, handle_data_file(options, options.data_files[i], *files, standard, nullptr));
        }
        return status;
    }
    auto report = std::make_unique<JsonReport>();
    char output_name[kNameCapacity] = "";
    report->place = destination_of(options, FileName(output_name), standard);
    std::string failure;
    if (!report->place.standard_output && !hold_output_name(options, output_name, failure)) {
        say(failure);
        return kGenFailed;
    }
    if (output_is_input(*files, report->place)) return kGenFailed;
    report->json.begin_array();
    for (const std::string& typed : options.data_files)
        status = combined(status, handle_data_file(options, typed, *files, standard, report.get()));
    report->json.end_array();
    if (output_kept(report->place)) return kGenFailed;
    return combined(status, write_text(report->place, report->json.text()));
}

}  // namespace

int gen_main(int argc, char** argv) {
    GenOptions options;
    std::string error;
    if (parse_gen_options(argc, argv, options, error) != 0) return usage_error(error);
    StandardOutput standard;
    if (options.help) {
        standard.put(gen_usage());
        return standard.finish(kGenDone);
    }
    if (options.version) {
        standard.put("scriblet-gen " SCRIBLET_VERSION "\n");
        return standard.finish(kGenDone);
    }
    return run_all(options, standard);
}
