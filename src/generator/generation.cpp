// The start and end of a run, the checked write of an output file, and the generation
// that both programs share.
#include "generator/generation.h"

#include <cerrno>

#include "generator/held_body.h"
#include "generator/write_behind.h"
#include "guard/ending_guard.h"
#include "settings/settings.h"

RunStart start_run(RunState& run, const StartRules& rules) {
    RunStart start;
    take_data_file_name(run, run.data_file_name);
    errno = 0;
    run.data_file = open_data_file(data_file_of(run));
    if (run.data_file != nullptr && rules.refuse_unwritable && !may_write_file(data_file_of(run))) end_run(run);
    if (run.data_file == nullptr) {
        start.outcome = RunStart::kNotOpened;
        start.error = errno;
        return start;
    }
    // Named before the header is read: a table refused for its header or a field is
    // not generated from, but its format file is still one no output may land on.
    derive_names(run);
    if (read_dbf_header(run.data_file, run.header, run.stored_table, &start.header_refusal) < 0) {
        start.outcome = RunStart::kNotDbase;
        return start;
    }
    int unheld = held_field_table(run.header, run.stored_table, run.field_table);
    if (unheld >= 0 && rules.refuse_unheld) {
        start.outcome = RunStart::kFieldUnheld;
        start.unheld_field = unheld;
        return start;
    }
    return start;
}

void end_run(RunState& run) {
    if (run.data_file != nullptr) std::fclose(run.data_file);
    run.data_file = nullptr;
}

WriteResult write_output_file(const FileName& target, const Producer& produce) {
    WriteResult result;
    // Before the file: the held bodies' temporary files close while it is synced and renamed.
    HeldBodyReleases releases;
    add_ending_hook(remove_pending_output);
    OutputFile file;
    errno = 0;
    if (!file.create(target)) {
        result.outcome = WriteResult::kNotCreated;
        result.error = errno;
        return result;
    }
    OutputFileSink file_sink(file);
    int error = 0;
    bool written = false;
    {
        // The file's writes, and the held bodies', are made while the next are made.
        WriteBehind behind;
        BehindSink sink(file_sink);
        written = produce(sink, error);
        if (!sink.settle() && written) {
            written = false;
            error = errno;
        }
    }
    if (!written || !file.commit()) {
        // The reason of the write that failed, or of the sync or rename that did.
        result.outcome = WriteResult::kNotWritten;
        result.error = written ? errno : error;
        file.abandon();
    }
    return result;
}

bool write_procedure_output(const RunState& run, const VariableNames& names, GenerationReport& report,
                            OutputSink& sink, int& error) {
    ProcedureWriter writer(sink);
    write_procedure_file(run, names, writer, report);
    bool written = writer.flush();
    error = writer.error();
    return written;
}
