// The batch run: the data file read as the interactive program reads it, then the
// structure listing, the checks, or the procedure file through the same generator.
#include "command_line/run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "command_line/checks.h"
#include "command_line/options.h"
#include "cp437.h"
#include "dbf/structure.h"
#include "files/files.h"
#include "generator/generator.h"
#include "generator/output_place.h"
#include "guard/ending_guard.h"
#include "settings/settings.h"

namespace {

constexpr const char* kProgram = "scriblet-gen: ";

void say(const std::string& text) {
    std::string line = kProgram + text + "\n";
    std::fputs(line.c_str(), stderr);
}

// The reason the system (or the file layer) gave, when it gave one.
std::string reason(int error) { return error != 0 ? std::string(": ") + file_error_text(error) : ""; }

// Why standard output first failed, kept from that write to the end of the run: the
// writes after it, and the final flush, may fail without saying why again.
int output_error = 0;

void keep_output_error() {
    if (output_error == 0) output_error = errno != 0 ? errno : EIO;
}

void put_output(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) == EOF) keep_output_error();
}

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
        return std::string(" (first byte ") + first_byte + ": " + table_kind(header.version) + ")";
    case HeaderRefusal::kTooManyDescriptors: return " (more than 256 field descriptors)";
    case HeaderRefusal::kEndsInsideDescriptors: return " (the file ends inside its field descriptors)";
    case HeaderRefusal::kNone: break;
    }
    return "";
}

void hold_setting(const std::string& value, char* field) {
    std::memcpy(field, value.c_str(), value.size() + 1);
}

// Warnings on standard output (--check) or, prefixed, on standard error (a generation).
class PrintedWarnings final : public WarningSink, public GenerationReport {
public:
    PrintedWarnings(bool to_output, bool quiet) : to_output_(to_output), quiet_(quiet) {}

    void warning(const std::string& line) override {
        ++count_;
        if (quiet_) return;
        if (to_output_) {
            put_output(line + "\n");
            if (std::fflush(stdout) != 0) keep_output_error();
        } else {
            say("warning: " + line);
        }
    }
    void format_file_missing(const char* message) override { warning(escaped_name(message)); }

    int count() const { return count_; }

private:
    bool to_output_;
    bool quiet_;
    int count_ = 0;
};

class StreamSink final : public OutputSink {
public:
    explicit StreamSink(std::FILE* stream) : stream_(stream) {}
    bool write(const char* data, std::size_t size) override {
        if (std::fwrite(data, 1, size, stream_) == size) return true;
        keep_output_error();
        return false;
    }

private:
    std::FILE* stream_;
};

// Standard output finished: everything written and nothing lost on the way.
int finish_output(int status) {
    if (std::fflush(stdout) != 0) keep_output_error();
    if (output_error != 0 || std::ferror(stdout)) {
        say("standard output: Unable to write output file" + reason(output_error));
        return kGenFailed;
    }
    return status;
}

int print_structure(const RunState& run) {
    std::string listing = structure_listing(run.data_file_name, run.header, run.field_table);
    std::string text;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        text += cp437_glyphs(std::string_view(listing).substr(start, end - start)) + "\n";
        start = end + 1;
    }
    put_output(text);
    return finish_output(kGenDone);
}

int check(const RunState& run, bool quiet) {
    PrintedWarnings warnings(true, quiet);
    check_table(run, warnings);
    std::FILE* format =
        run.settings.no_format_file ? nullptr : open_format_file(format_file_of(run.settings));
    if (format != nullptr) {
        check_format_file(run, format, warnings);
        std::fclose(format);
    } else if (!run.settings.no_format_file) {
        warnings.format_file_missing(format_file_missing_message(run.settings.format_file_name).c_str());
    }
    return finish_output(warnings.count() > 0 ? kGenWarnings : kGenDone);
}

// The table's and the format file's warnings, on standard error before the file is made.
// With --quiet none would be shown, so the format file is not read for them.
void warn_before_generating(const RunState& run, PrintedWarnings& warnings, bool quiet) {
    if (quiet) return;
    check_table(run, warnings);
    if (run.settings.no_format_file) return;
    std::FILE* format = open_format_file(format_file_of(run.settings));
    if (format == nullptr) return;  // the generation tells of it, as the interactive run does
    check_format_file(run, format, warnings);
    std::fclose(format);
}

int generate_to_output(const RunState& run, bool quiet) {
    if (const char* refusal = output_place_refusal(run, true)) {
        say(std::string("standard output: ") + refusal);
        return kGenFailed;
    }
    PrintedWarnings warnings(false, quiet);
    warn_before_generating(run, warnings, quiet);
    StreamSink sink(stdout);
    ProcedureWriter writer(sink);
    write_procedure_file(run, writer, warnings);
    if (!writer.flush()) {
        say("standard output: Unable to write output file" + reason(writer.error()));
        return kGenFailed;
    }
    return finish_output(kGenDone);
}

int generate_to_file(const RunState& run, bool force, bool quiet) {
    const Settings& settings = run.settings;
    const FileName output_name = output_file_of(settings);
    std::string output = escaped_name(settings.output_file_name);
    bool exists = output_file_exists(output_name);
    if (const char* refusal = output_place_refusal(run, false)) {
        say(output + ": " + refusal);
        return kGenFailed;
    }
    if (exists && !force) {
        say(output + ": Output file already exists (--force replaces it)");
        return kGenFailed;
    }
    PrintedWarnings warnings(false, quiet);
    warn_before_generating(run, warnings, quiet);

    add_ending_hook(remove_pending_output);
    OutputFile file;
    errno = 0;
    if (!file.create(output_name)) {
        say(output + ": Unable to create output file" + reason(errno));
        return kGenFailed;
    }
    OutputFileSink sink(file);
    ProcedureWriter writer(sink);
    write_procedure_file(run, writer, warnings);
    bool written = writer.flush();
    if (!written || !file.commit()) {
        int error = written ? errno : writer.error();
        file.abandon();
        say(output + ": Unable to write output file" + reason(error));
        return kGenFailed;
    }
    return kGenDone;
}

// The data file opened, its header read and the names derived, as at the interactive
// program's start; then the options in place of what the dialogs would change.
int prepare_run(const GenOptions& options, RunState& run) {
    Settings& settings = run.settings;
    // Room for the ".DBF" that normalising may append.
    if (!hold_name(options.data_file, run.data_file_name, kNameCapacity - 4)) {
        say("error accessing " + escaped_text(options.data_file) + ": the name cannot be used");
        return kGenFailed;
    }
    take_data_file_name(run, run.data_file_name);
    std::string data_name = escaped_name(run.data_file_name);
    errno = 0;
    run.data_file = open_data_file(data_file_of(run));
    if (run.data_file == nullptr) {
        say("error accessing " + data_name + reason(errno));
        return kGenFailed;
    }
    HeaderRefusal refusal = HeaderRefusal::kNone;
    if (read_dbf_header(run.data_file, run.header, run.field_table, &refusal) < 0) {
        say(data_name + " is not a dbase III data file" + refusal_note(refusal, run.header));
        return kGenFailed;
    }
    derive_names(run);
    if (!options.output_file.empty() && options.output_file != "-" &&
        !hold_name(options.output_file, settings.output_file_name, kNameCapacity)) {
        say(escaped_text(options.output_file) + ": Unable to create output file: the name cannot be used");
        return kGenFailed;
    }
    // A name given is held as given; it has no other spelling to try first.
    if (!options.output_file.empty()) settings.output_file_typed[0] = '\0';
    if (!options.format_file.empty() &&
        !hold_name(options.format_file, settings.format_file_name, kNameCapacity)) {
        say(escaped_text(options.format_file) + ": the format file name cannot be used");
        return kGenFailed;
    }
    if (!options.format_file.empty()) settings.format_file_typed[0] = '\0';
    settings.no_format_file = options.no_format;
    hold_setting(options.variable_prefix, settings.variable_prefix);
    hold_setting(options.procedure_prefix, settings.procedure_prefix);
    hold_setting(options.default_date, settings.default_date);
    return kGenDone;
}

int run_mode(const GenOptions& options, RunState& run) {
    int status = prepare_run(options, run);
    if (status != kGenDone) return status;
    switch (options.mode) {
    case GenMode::kStructure: return print_structure(run);
    case GenMode::kCheck: return check(run, options.quiet);
    case GenMode::kGenerate: break;
    }
    if (options.output_file == "-") return generate_to_output(run, options.quiet);
    return generate_to_file(run, options.force, options.quiet);
}

}  // namespace

int gen_main(int argc, char** argv) {
    GenOptions options;
    std::string error;
    if (parse_gen_options(argc, argv, options, error) != 0) return usage_error(error);
    if (options.help) {
        put_output(gen_usage());
        return finish_output(kGenDone);
    }
    if (options.version) {
        put_output("scriblet-gen " SCRIBLET_VERSION "\n");
        return finish_output(kGenDone);
    }
    RunState& run = run_state();
    int status = run_mode(options, run);
    if (run.data_file != nullptr) std::fclose(run.data_file);
    run.data_file = nullptr;
    return status;
}
