// --check for one run: the hazards of the table and of the format file it reads.
#include "generator/run_checks.h"

#include <cstdio>

#include "files/files.h"
#include "generator/generator.h"
#include "generator/output_place.h"
#include "generator/procedure_frame.h"

namespace {

// Drops what it is told: count_warnings needs only the number check_run returns, but check_run
// must have a sink to tell.
class UntoldWarnings final : public WarningSink {
public:
    void warning(const CheckWarning&) override {}
};

}  // namespace

int check_run(const RunState& run, const VariableNames& names, WarningSink& sink, bool tell_missing) {
    const CheckedFiles files = checked_files(run);
    int warnings = check_table(run, names, files, sink);
    // Leaves before the open, so a run without a format file is not told that one is missing.
    if (run.settings.no_format_file) return warnings;
    std::FILE* format = open_format_file(format_file_of(run.settings));
    if (format == nullptr) {
        if (!tell_missing) return warnings;
        sink.warning(format_file_missing_warning(
            files.format_file, format_file_missing_message(run.settings.format_file_name).c_str()));
        // Counts the one warning just told: two from the table and a missing file return 3.
        return warnings + 1;
    }
    warnings += check_format_file(run, names, format, files, sink);
    std::fclose(format);
    return warnings;
}

int count_warnings(const RunState& run) {
    const VariableNames names(run);
    UntoldWarnings untold;
    // With true, a format file that cannot be opened adds one to the count.
    return check_run(run, names, untold, true);
}
