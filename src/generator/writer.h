// The one buffered writer of the procedure file: each line feed becomes CR LF, and the
// first failed write is remembered.
#pragma once

#include <cstddef>
#include <string_view>

class OutputSink {
public:
    virtual ~OutputSink() = default;
    // false when the bytes could not all be written, with errno saying why.
    virtual bool write(const char* data, std::size_t size) = 0;
};

class OutputFile;

// Hands the writer's bytes to the procedure file being written.
class OutputFileSink final : public OutputSink {
public:
    explicit OutputFileSink(OutputFile& file) : file_(file) {}
    bool write(const char* data, std::size_t size) override;

private:
    OutputFile& file_;
};

class ProcedureWriter {
public:
    explicit ProcedureWriter(OutputSink& sink) : sink_(sink) {}
    ProcedureWriter(const ProcedureWriter&) = delete;
    ProcedureWriter& operator=(const ProcedureWriter&) = delete;

    // Writes text as it stands, each "\n" as "\r\n". Nothing after a failure.
    void write_output(std::string_view text);
    // Hands everything buffered to the sink; false when any write has failed.
    bool flush();
    bool failed() const { return failed_; }
    // The errno of the failed write, kept from the moment it failed (0 when none did).
    int error() const { return error_; }
    // For a failure found outside the writes (with its errno): nothing more is
    // written, and flush() says so.
    void fail(int error) {
        failed_ = true;
        error_ = error;
    }

private:
    void put(char c) {
        if (used_ == sizeof buffer_) drain();
        buffer_[used_++] = c;
    }
    void drain();

    OutputSink& sink_;
    bool failed_ = false;
    int error_ = 0;
    std::size_t used_ = 0;
    char buffer_[1 << 16];
};
