// The one buffered writer of the procedure file: each line feed becomes CR LF, and the
// first failed write is remembered.
#pragma once

#include <cerrno>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

struct iovec;

class OutputSink {
public:
    virtual ~OutputSink() = default;
    // false when the bytes could not all be written, with errno saying why.
    virtual bool write(const char* data, std::size_t size) = 0;
    // Several runs, one after the other, as write() would them.
    virtual bool write_blocks(const iovec* blocks, int count);
    // A block of the sink's own (ProcedureWriter::kBlockBytes and its room past them)
    // for a writer to fill in place, so that its bytes are not copied on their way;
    // nullptr when it has none to give.
    virtual char* take_block() { return nullptr; }
    // The first `size` bytes of a block from take_block(), as write() would them; the
    // block goes back to the sink either way.
    virtual bool hand_block(char* block, std::size_t size) {
        static_cast<void>(block);
        static_cast<void>(size);
        return true;
    }
};

class OutputFile;

// Hands the writer's bytes to the procedure file being written.
class OutputFileSink final : public OutputSink {
public:
    explicit OutputFileSink(OutputFile& file) : file_(file) {}
    bool write(const char* data, std::size_t size) override;
    bool write_blocks(const iovec* blocks, int count) override;

private:
    OutputFile& file_;
};

class ProcedureWriter {
public:
    // What is handed to the sink at most at once; past it, room for write_padded_line.
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
    // A source's runs may be read this far past their end when a line of them is put
    // together by whole blocks (a format file's pieces, texts kept padded).
    static constexpr std::size_t kCopyBlock = 16;

    // The buffer is a block of the sink's where it gives one, else the writer's own.
    explicit ProcedureWriter(OutputSink& sink) : sink_(sink) { use_sink_block(); }
    ProcedureWriter(const ProcedureWriter&) = delete;
    ProcedureWriter& operator=(const ProcedureWriter&) = delete;
    ~ProcedureWriter() { give_back(); }

    // Writes text as it stands, each "\n" as "\r\n". Nothing after a failure. Here,
    // so that the search of a literal text is made by the compiler.
    void write_output(std::string_view text) {
        if (std::memchr(text.data(), '\n', text.size()) == nullptr) write_run(text);
        else write_lines(text);
    }
    // Text the caller knows to hold no line feed (a format line's piece without its
    // own, found by the reader), copied whole without another search.
    void write_run(std::string_view text) {
        std::size_t size = text.size();
        if (size > left()) {
            write_long_run(text);
            return;
        }
        copy_run(end_, text.data(), size);
        end_ += size;
    }
    // A whole line of runs (texts the caller knows to hold no line feed) and its "\r\n":
    // one room check for the line where it fits, each run by write_run where it does
    // not, so the bytes and what reaches the sink are the same either way.
    void write_line(std::same_as<std::string_view> auto... runs) {
        std::size_t size = (runs.size() + ...);
        if (size + 2 > left()) {
            write_line_by_runs(runs...);
            return;
        }
        char* at = end_;
        ((copy_run(at, runs.data(), runs.size()), at += runs.size()), ...);
        at[0] = '\r';
        at[1] = '\n';
        end_ = at + 2;
    }
    // write_line for runs each of which has kCopyBlock readable bytes from its start
    // and after its end, an empty run too (its data is never null): each
    // copied by whole blocks, which may write past its end, where the next run or the
    // line's end goes (the buffer keeps room past its capacity for the last). The same
    // bytes and the same writes to the sink as write_line.
    [[gnu::always_inline]] void write_padded_line(std::same_as<std::string_view> auto... runs) {
        std::size_t size = (runs.size() + ...);
        if (size + 2 > left()) [[unlikely]] {
            write_line_by_runs(runs...);
            return;
        }
        char* at = end_;
        ((copy_blocks(at, runs.data(), runs.size()), at += runs.size()), ...);
        at[0] = '\r';
        at[1] = '\n';
        end_ = at + 2;
    }
    // The text in file form, as write_output writes it: each "\n" as "\r\n". A text
    // kept so is written by write_line, whatever it holds.
    static std::string in_file_form(std::string_view text) {
        std::string form;
        form.reserve(text.size());
        for (char c : text) {
            if (c == '\n') form += '\r';
            form += c;
        }
        return form;
    }
    // Bytes already in file form (a held body's), as they stand.
    void write_converted(std::string_view bytes) { write_run(bytes); }
    // Room for bytes in file form read straight in, at least one byte: size says how
    // many fit; advance() then takes those that came.
    char* room(std::size_t& size) {
        if (left() == 0) drain();
        size = left();
        return end_;
    }
    void advance(std::size_t size) { end_ += size; }
    // The "\r\n" that ends a line.
    void end_line() {
        if (left() < 2) drain();
        end_[0] = '\r';
        end_[1] = '\n';
        end_ += 2;
    }
    // Hands everything buffered to the sink, and a block of the sink's back with it;
    // false when any write has failed.
    bool flush();
    bool failed() const { return failed_; }
    // What is written but not yet handed to the sink, in file form.
    std::string_view buffered() const { return {buffer_, static_cast<std::size_t>(end_ - buffer_)}; }
    // Once what is buffered has been taken from buffered(): it is forgotten, and a
    // block of the sink's goes back to it unwritten.
    void give_back();
    // The errno of the failed write, kept from the moment it failed (0 when none did).
    int error() const { return error_; }
    // For a failure found outside the writes (with its errno): nothing more is
    // written, and flush() says so.
    void fail(int error) {
        failed_ = true;
        error_ = error;
    }

private:
    // Most runs are a few bytes long: two moves of a fixed size that overlap as needed
    // copy them without a call.
    static void copy_run(char* to, const char* from, std::size_t size) {
        if (size > 32) {
            std::memcpy(to, from, size);
        } else if (size > 16) {
            std::memcpy(to, from, 16);
            std::memcpy(to + size - 16, from + size - 16, 16);
        } else if (size >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else if (size > 0) {
            to[0] = from[0];
            to[size / 2] = from[size / 2];
            to[size - 1] = from[size - 1];
        }
    }
    [[gnu::noinline]] void write_line_by_runs(std::same_as<std::string_view> auto... runs) {
        (write_run(runs), ...);
        end_line();
    }
    // At least one block, so that the common run takes no test before its copy.
    static void copy_blocks(char* to, const char* from, std::size_t size) {
        std::memcpy(to, from, kCopyBlock);
        for (std::size_t done = kCopyBlock; done < size; done += kCopyBlock)
            std::memcpy(to + done, from + done, kCopyBlock);
    }
    std::size_t left() const { return static_cast<std::size_t>(limit_ - end_); }
    void write_long_run(std::string_view text);
    void write_lines(std::string_view text);
    // Hands the buffer to the sink and empties it; after a failure it only empties it.
    void drain();
    // Hands what is buffered to the sink and goes back to the writer's own buffer.
    void hand_buffer();
    // A block of the sink's for the buffer, where it gives one (the own one is empty).
    void use_sink_block();

    OutputSink& sink_;
    bool failed_ = false;
    bool sink_block_ = false;  // buffer_ is a block of the sink's
    int error_ = 0;
    char* buffer_ = own_;
    // Where the next byte goes, and where the buffer's capacity ends.
    char* end_ = own_;
    char* limit_ = own_ + kBlockBytes;
    // Touched only where the sink gives no block, so it costs no memory otherwise.
    char own_[kBlockBytes + kCopyBlock];
};

// A literal text of the lines, kept with ProcedureWriter::kCopyBlock bytes of 0 after
// it, so that a line of it is copied by whole blocks (write_padded_line).
template <std::size_t kSize>
struct PaddedLiteral {
    char bytes[kSize + ProcedureWriter::kCopyBlock];
    std::size_t size;
    constexpr std::string_view text() const { return {bytes, size}; }
};
template <std::size_t kSize>
constexpr PaddedLiteral<kSize> padded(const char (&text)[kSize]) {
    PaddedLiteral<kSize> literal{{}, kSize - 1};
    for (std::size_t i = 0; i + 1 < kSize; ++i) literal.bytes[i] = text[i];
    return literal;
}
