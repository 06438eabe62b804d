// What both programs do alike with a run: its start (the data file opened and held,
// its header read, the names derived) and its end, and the one checked write by
// which an output file is put in place whole or not at all. Each program keeps only
// its own part: the messages, screens and exit statuses of each outcome.
#pragma once

#include <functional>

#include "dbf/dbf.h"
#include "files/files.h"
#include "format/variable_names.h"
#include "generator/generator.h"
#include "generator/writer.h"
#include "settings/run_state.h"

// How a run's start ended.
struct RunStart {
    enum Outcome {
        kStarted,
        kNotOpened,    // the data file cannot be opened (error says why), or may not be written
        kNotDbase,     // its header is refused (header_refusal says why)
        kFieldUnheld,  // a field dBase III cannot hold (unheld_field: its index in stored_table)
    };
    Outcome outcome = kStarted;
    int error = 0;
    HeaderRefusal header_refusal = HeaderRefusal::kNone;
    int unheld_field = -1;
};

struct StartRules {
    bool refuse_unwritable = false;  // a file this user may not write is refused, as the PC did
    bool refuse_unheld = true;       // a table with a field dBase III cannot hold is refused
};

// The run's start from its data file name as held (code page 437): the name taken
// (take_data_file_name), the file opened read-only and held until end_run, its header
// and field descriptors read, the fields kept as dBase III holds them, the output and
// format names and the alias prefix derived. A file refused after it was opened stays
// open until end_run, so that it is still known as one of the run's inputs.
RunStart start_run(RunState& run, const StartRules& rules);

// The data file closed, once the run is done with it.
void end_run(RunState& run);

// Puts a whole output into the sink; false once a write failed, with the errno it
// gave (or 0) in error.
using Producer = std::function<bool(OutputSink& sink, int& error)>;

// How a checked write ended; error: the errno of the create, the failed write, the
// sync or the rename.
struct WriteResult {
    enum Outcome { kWritten, kNotCreated, kNotWritten };
    Outcome outcome = kWritten;
    int error = 0;
};

// The one way an output file is written: an ending signal from the start takes the
// temporary file with it; the temporary file beside the target takes everything the
// producer writes, then is committed (synced, renamed over the target, the folder
// synced) or, on any failure, abandoned, the old file left as it was.
WriteResult write_output_file(const FileName& target, const Producer& produce);

// The generation: the procedure file into the sink, flushed; the producer of
// write_output_file for a procedure file.
bool write_procedure_output(const RunState& run, const VariableNames& names, GenerationReport& report,
                            OutputSink& sink, int& error);
