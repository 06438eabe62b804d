// "Create Procedure File": the message window, the overwrite question, and the checked
// write that either puts a complete file in place or leaves the old one as it was.
#include "driver/generation_run.h"

#include <string>

#include "files/files.h"
#include "generator/generation.h"
#include "generator/output_place.h"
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

void show_message(WindowHandle window, const char* text) {
    scroll_window(window, 0);
    window_print(window, text, 0, 0, kWindowAttribute);
}

// The message on screen, the key that dismisses it, and the window gone.
void end_with_message(WindowHandle window, const char* text) {
    show_message(window, text);
    read_key();
    close_window(window);
}

void end_with_error(WindowHandle window, const char* text) {
    show_error(text);
    close_window(window);
}

}  // namespace

void generate_procedure_file(const RunState& run) {
    WindowHandle window = open_window(11, 10, 13, 55, kMessageAttr, kSingleLine, kShadow);

    const FileName output = output_file_of(run.settings);
    bool exists = output_file_exists(output);
    std::string refusal = output_place_refusal(run);
    if (!refusal.empty()) {
        end_with_error(window, refusal.c_str());
        return;
    }
    if (exists) {
        window_print(window, "Output file already exists, delete it? ", 0, 0, kWindowAttribute);
        // Only the character byte answers; an extended key has none and so says no.
        int answer = read_key() & 0xFF;
        if (answer != 'Y' && answer != 'y') {
            end_with_message(window, "File not created");
            return;
        }
    }

    show_message(window, "Creating Procedure file...");
    flush_screen();
    ErrorBoxReport report;
    const VariableNames names(run);
    WriteResult result = write_output_file(output, [&](OutputSink& sink, int& error) {
        return write_procedure_output(run, names, report, sink, error);
    });
    if (result.outcome == WriteResult::kNotCreated) {
        end_with_error(window, "Unable to create output file");
        return;
    }
    if (result.outcome == WriteResult::kNotWritten) {
        std::string text = std::string("Unable to write output file: ") + file_error_text(result.error);
        end_with_error(window, text.c_str());
        return;
    }
    // Over the previous message: the blanks cover what is left of it.
    window_print(window, "File creation completed      ", 0, 0, kWindowAttribute);
    read_key();
    close_window(window);
}
