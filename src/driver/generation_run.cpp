// "Create Procedure File": the message window, the overwrite question, the checked
// write that either puts a complete file in place or leaves the old one as it was, and
// the offer of the mended file when the checks find hazards in it.
#include "driver/generation_run.h"

#include <memory>
#include <string>

#include "files/files.h"
#include "generator/generation.h"
#include "generator/output_place.h"
#include "generator/run_checks.h"
#include "ui/console.h"
#include "ui/error_box.h"
#include "ui/window.h"

namespace {

constexpr Attribute kMessageAttr = 7;  // plain in both schemes

// The run tells the user of a missing format file in the error box, as it happens.
class ErrorBoxReport final : public GenerationReport {
public:
    void format_file_missing(const char* message) override { show_error(message); }
};

void show_message(WindowHandle window, const std::string& text) {
    scroll_window(window, 0);
    window_print(window, text.c_str(), 0, 0, kWindowAttribute);
}

// Only the character byte answers; an extended key has none and so says no.
bool answered_yes() {
    int answer = read_key() & 0xFF;
    return answer == 'Y' || answer == 'y';
}

// "Creating Procedure file...", then the file written beside its place and put there,
// and "File creation completed" with its key. false, the error box shown, when it could
// not be: the old file is left as it was.
bool write_file(WindowHandle window, const RunState& run) {
    show_message(window, "Creating Procedure file...");
    flush_screen();
    ErrorBoxReport report;
    const VariableNames names(run);
    WriteResult result = write_output_file(output_file_of(run.settings), [&](OutputSink& sink, int& error) {
        return write_procedure_output(run, names, report, sink, error);
    });
    if (result.outcome == WriteResult::kNotCreated) {
        show_error("Unable to create output file");
        return false;
    }
    if (result.outcome == WriteResult::kNotWritten) {
        std::string text = std::string("Unable to write output file: ") + file_error_text(result.error);
        show_error(text.c_str());
        return false;
    }
    // Over the previous message: the blanks cover what is left of it.
    window_print(window, "File creation completed      ", 0, 0, kWindowAttribute);
    read_key();
    return true;
}

// What the checks find in the file just written: without --mend the offer to write it
// mended (for this one file: the next run asks again), then what the mend leaves.
void tell_warnings(WindowHandle window, const RunState& run) {
    int warnings = count_warnings(run);
    if (warnings == 0) return;
    if (!run.settings.mend) {
        show_message(window, "Warnings: " + std::to_string(warnings) + ". Write it mended? (Y/N) ");
        if (!answered_yes()) return;
        auto mended = std::make_unique<RunState>(run);
        mended->settings.mend = true;
        if (!write_file(window, *mended)) return;
        warnings = count_warnings(*mended);
        if (warnings == 0) return;
    }
    show_message(window, "Not mended: " + std::to_string(warnings) + " (--check --mend)");
    read_key();
}

// Every ending leaves its message or error box answered and the window open.
void run_in_window(WindowHandle window, const RunState& run) {
    bool exists = output_file_exists(output_file_of(run.settings));
    std::string refusal = output_place_refusal(run);
    if (!refusal.empty()) {
        show_error(refusal.c_str());
        return;
    }
    if (exists) {
        window_print(window, "Output file already exists, delete it? ", 0, 0, kWindowAttribute);
        if (!answered_yes()) {
            show_message(window, "File not created");
            read_key();
            return;
        }
    }
    if (write_file(window, run)) tell_warnings(window, run);
}

}  // namespace

void generate_procedure_file(const RunState& run) {
    WindowHandle window = open_window(11, 10, 13, 55, kMessageAttr, kSingleLine, kShadow);
    run_in_window(window, run);
    close_window(window);
}
