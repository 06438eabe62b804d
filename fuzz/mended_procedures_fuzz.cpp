// The four format-file procedures under --mend, over any format file bytes and any field
// table, prefixes and alias: the four are written whole and in order, every line ended
// by CR LF, in space bounded by the format file's size, and a sink that fails part way
// gets nothing more after its failure.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "generator/generator.h"
#include "generator/mend.h"
#include "procedure_text.h"
#include "settings/run_state.h"

namespace {

void check(bool fact, const char* what) {
    if (!fact) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

struct NoReport final : GenerationReport {
    void format_file_missing(const char*) override { check(false, "the format file was not found"); }
};

RunState run;

// The format file, as the mend opens it by name: a file in memory, named through the
// descriptor that holds it, so that no run of the target leaves one behind, however
// it ends.
int format_descriptor() {
    static int fd = memfd_create("format", 0);
    check(fd >= 0, "no format file in memory");
    return fd;
}

void write_format_file(const std::string& format) {
    int fd = format_descriptor();
    check(ftruncate(fd, 0) == 0, "the format file cannot be emptied");
    std::size_t done = 0;
    while (done < format.size()) {
        ssize_t wrote = pwrite(fd, format.data() + done, format.size() - done, static_cast<off_t>(done));
        check(wrote > 0, "the format file cannot be written");
        done += static_cast<std::size_t>(wrote);
    }
}

std::string format_path() { return "/proc/self/fd/" + std::to_string(format_descriptor()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    run = RunState{};
    Settings& settings = run.settings;
    settings.mend = true;
    copy_text(settings.variable_prefix, sizeof settings.variable_prefix, input.ConsumeRandomLengthString(kPrefixMax));
    copy_text(settings.procedure_prefix, sizeof settings.procedure_prefix, input.ConsumeRandomLengthString(kPrefixMax));
    copy_text(run.alias_prefix, sizeof run.alias_prefix, input.ConsumeRandomLengthString(12) + "->");
    run.field_table.count = input.ConsumeIntegralInRange<int>(0, 12);
    for (int i = 0; i < run.field_table.count; ++i) {
        FieldDescriptor& field = run.field_table.fields[i];
        std::string name = input.ConsumeRandomLengthString(kFieldNameBytes);
        std::memset(field.name, 0, kFieldNameBytes);
        std::memcpy(field.name, name.data(), name.size() < kFieldNameBytes ? name.size() : kFieldNameBytes);
        static const char kTypes[] = {'C', 'N', 'F', 'D', 'L', 'M', 'X'};
        field.type = kTypes[input.ConsumeIntegral<unsigned char>() % sizeof kTypes];
        field.length = input.ConsumeIntegral<unsigned char>();
        field.decimals = input.ConsumeIntegral<unsigned char>();
    }
    std::size_t limit = sink_limit(input.ConsumeIntegral<unsigned char>());
    std::string format = input.ConsumeRemainingBytesAsString();
    write_format_file(format);
    copy_text(settings.format_file_name, sizeof settings.format_file_name, format_path());

    LimitedSink sink(limit);
    NoReport report;
    {
        auto out = std::make_unique<ProcedureWriter>(sink);
        write_mended_format_procedures(run, VariableNames(run), *out, report);
        bool flushed = out->flush();
        check(flushed == !sink.refused, "flush does not tell the failure");
    }
    check(sink.writes_after_refusal <= 1, "writes went on after the sink refused one");
    const std::string& text = sink.bytes;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        check(at > 0 && text[at - 1] == '\r', "a line feed without its carriage return");
    // A statement is written at most four times over (BLNKDISP and DISPDAT write a SAY
    // again), with bounded lines of its own.
    check(text.size() <= 8192 + 16 * (format.size() + 1), "output out of proportion");
    if (sink.refused) return 0;
    std::size_t at = 0;
    for (const char* name : {"EDITDATA", "DISPSCRN", "BLNKDISP", "DISPDAT"}) {
        at = text.find(crlf("PROCEDURE " + std::string(settings.procedure_prefix) + name + "\n**\n"), at);
        check(at != std::string::npos, "a procedure is missing or out of order");
    }
    check(text.size() >= 8 && text.compare(text.size() - 8, 8, "RETURN\r\n") == 0, "DISPDAT does not end");
    return 0;
}
