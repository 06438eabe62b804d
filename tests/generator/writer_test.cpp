// The procedure file's writer: CR LF line ends, the buffer's edge, and the first failure.
#include <gtest/gtest.h>

#include <cerrno>

#include <memory>
#include <string>
#include <vector>

#include "procedure_fixture.h"

namespace {

// Records every write it is handed; fails from the given call on (counted from 1).
struct FailingSink final : OutputSink {
    explicit FailingSink(int fail_from_call) : fail_from(fail_from_call) {}
    bool write(const char* data, std::size_t size) override {
        ++calls;
        sizes.push_back(size);
        if (calls >= fail_from) {
            errno = ENOSPC;
            return false;
        }
        bytes.append(data, size);
        return true;
    }
    int fail_from;
    int calls = 0;
    std::vector<std::size_t> sizes;
    std::string bytes;
};

constexpr std::size_t kBufferSize = 1 << 16;

TEST(ProcedureWriter, EachLineFeedBecomesCarriageReturnLineFeed) {
    struct Case {
        std::vector<std::string> pieces;
        std::string expected;
    };
    const Case cases[] = {
        {{"RETURN\n"}, "RETURN\r\n"},
        {{"no line end"}, "no line end"},
        {{"\n\n"}, "\r\n\r\n"},
        // A carriage return already in the text is kept; only the line feed gains one.
        {{"A\r\nB\r"}, "A\r\r\nB\r"},
        {{"PROCEDURE ", "", "CU", "EDIT", "\n**\n"}, "PROCEDURE CUEDIT\r\n**\r\n"},
        // Text is never a format string.
        {{"%s%n%d\n"}, "%s%n%d\r\n"},
        {{std::string("A\0B\n", 4)}, std::string("A\0B\r\n", 5)},
    };
    for (const Case& c : cases) {
        std::string bytes = written([&](ProcedureWriter& out) {
            for (const std::string& piece : c.pieces) out.write_output(piece);
        });
        EXPECT_EQ(bytes, c.expected) << "pieces[0]: " << c.pieces[0];
    }
}

// Line ends that fall on the buffer's last byte, either half of CR LF on each side.
TEST(ProcedureWriter, TextLongerThanTheBufferArrivesWholeInBufferSizedWrites) {
    for (std::size_t line_feed_at : {kBufferSize - 2, kBufferSize - 1, kBufferSize}) {
        std::string text(3 * kBufferSize + 17, 'x');
        text[line_feed_at] = '\n';
        text[text.size() - 1] = '\n';
        std::string expected = crlf(text);

        FailingSink sink(1 << 30);
        auto out = std::make_unique<ProcedureWriter>(sink);
        // In uneven pieces, so that pieces also end inside CR LF runs of the buffer.
        for (std::size_t at = 0; at < text.size(); at += 7777)
            out->write_output(std::string_view(text).substr(at, 7777));
        EXPECT_TRUE(out->flush());
        EXPECT_EQ(sink.bytes, expected) << "line feed at " << line_feed_at;
        for (std::size_t size : sink.sizes) EXPECT_LE(size, kBufferSize);
        EXPECT_EQ(sink.calls, 4);
    }
}

// Runs known to hold no line feed and the line ends put after them, on both sides of
// the buffer's edge.
TEST(ProcedureWriter, RunsAndLineEndsMeetTheBufferEdgeWhole) {
    for (std::size_t length : {kBufferSize - 2, kBufferSize - 1, kBufferSize, 2 * kBufferSize + 1}) {
        std::string run(length, 'x');
        FailingSink sink(1 << 30);
        auto out = std::make_unique<ProcedureWriter>(sink);
        out->write_run("@");
        out->write_run(run);
        out->end_line();
        out->write_run("");
        out->end_line();
        EXPECT_TRUE(out->flush());
        EXPECT_EQ(sink.bytes, "@" + run + "\r\n\r\n") << "run of " << length;
        for (std::size_t size : sink.sizes) EXPECT_LE(size, kBufferSize);
    }
}

TEST(ProcedureWriter, NothingReachesTheSinkAfterTheFirstFailedWrite) {
    FailingSink sink(2);
    auto out = std::make_unique<ProcedureWriter>(sink);
    std::string block(kBufferSize, 'a');
    out->write_output(block);
    out->write_output(block);  // fills the buffer: the first write succeeds
    EXPECT_FALSE(out->failed());
    out->write_output("b");  // needs room: the second write fails
    EXPECT_TRUE(out->failed());
    for (int i = 0; i < 5; ++i) out->write_output(block + "\n");
    EXPECT_FALSE(out->flush());
    EXPECT_TRUE(out->failed());
    EXPECT_EQ(sink.calls, 2);
    EXPECT_EQ(sink.bytes, block);

    // The failure found while a line end goes in: its second half stays out as well.
    FailingSink at_line_end(1);
    auto writer = std::make_unique<ProcedureWriter>(at_line_end);
    writer->write_output(block);
    writer->write_output("\n");
    EXPECT_TRUE(writer->failed());
    EXPECT_FALSE(writer->flush());
    EXPECT_EQ(at_line_end.calls, 1);
}

// A line handed over whole gives the sink what its runs and line end give one by one:
// the same bytes in the same writes, the same failure and errno, where the line just
// fits before the buffer's end, where it misses by a byte or more, and after a failed
// write. The runs' sizes cross every copy's width. A padded line (runs copied by whole
// blocks, which write past each run) gives the same again.
TEST(ProcedureWriter, AWholeLineWritesWhatItsRunsAndLineEndWrite) {
    const std::string text =
        "@ 12,34 GET BENCH->A_RATHER_LONG_FIELD_NAME PICTURE '999.99' RANGE 1,2 and more after";
    // The bytes after the text may be read by a padded line's copies.
    const std::string source = text + "SAY" + std::string(ProcedureWriter::kCopyBlock, '\0');
    const std::string_view say = std::string_view(source).substr(text.size(), 3);
    const std::vector<std::size_t> sizes = {0, 1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 80};
    auto run = [&](std::size_t size, std::size_t at) {
        return std::string_view(source).substr(at % 7, size);
    };
    enum class Way { kByRuns, kWhole, kPadded };
    for (std::size_t first : sizes) {
        for (std::size_t second : {std::size_t{0}, std::size_t{5}, std::size_t{17}, std::size_t{33}}) {
            const std::size_t line = first + 3 + second + 2;
            // The filler leaves room for the line and its end, one byte less, two less,
            // none, and one more than it needs.
            for (std::size_t short_by :
                 {std::size_t{0}, std::size_t{1}, std::size_t{2}, line, std::size_t{0} - 1}) {
                for (int fail_from : {1, 2, 1 << 30}) {
                    const std::size_t filler = kBufferSize - line + short_by;
                    auto write = [&](ProcedureWriter& out, Way way) {
                        out.write_run(std::string(filler % kBufferSize, 'f'));
                        if (filler >= kBufferSize) out.write_run(std::string(kBufferSize, 'g'));
                        for (int repeat = 0; repeat < 3; ++repeat) {
                            std::string_view a = run(first, first + repeat);
                            std::string_view b = run(second, second + 1);
                            if (way == Way::kWhole) {
                                out.write_line(a, std::string_view("SAY"), b);
                            } else if (way == Way::kPadded) {
                                out.write_padded_line(a, say, b);
                            } else {
                                out.write_run(a);
                                out.write_run("SAY");
                                out.write_run(b);
                                out.end_line();
                            }
                        }
                        if (way == Way::kPadded) {
                            out.write_padded_line(run(0, 3));
                            out.write_padded_line(run(first, 0));
                        } else {
                            out.write_line(std::string_view());
                            out.write_line(run(first, 0));
                        }
                    };
                    for (Way way : {Way::kWhole, Way::kPadded}) {
                        FailingSink by_runs(fail_from);
                        auto runs = std::make_unique<ProcedureWriter>(by_runs);
                        write(*runs, Way::kByRuns);
                        FailingSink by_lines(fail_from);
                        auto lines = std::make_unique<ProcedureWriter>(by_lines);
                        write(*lines, way);
                        const std::string where =
                            std::string(way == Way::kWhole ? "whole" : "padded") + " lines, runs of " +
                            std::to_string(first) + " and " + std::to_string(second) + ", short by " +
                            std::to_string(short_by) + ", failing from write " + std::to_string(fail_from);
                        EXPECT_EQ(lines->buffered(), runs->buffered()) << where;
                        EXPECT_EQ(lines->failed(), runs->failed()) << where;
                        EXPECT_EQ(lines->flush(), runs->flush()) << where;
                        EXPECT_EQ(lines->error(), runs->error()) << where;
                        EXPECT_EQ(by_lines.sizes, by_runs.sizes) << where;
                        EXPECT_EQ(by_lines.bytes, by_runs.bytes) << where;
                    }
                }
            }
        }
    }
}

TEST(ProcedureWriter, AFailureAtTheFinalFlushIsReported) {
    FailingSink sink(1);
    auto out = std::make_unique<ProcedureWriter>(sink);
    out->write_output("RETURN\n");
    EXPECT_FALSE(out->failed());
    EXPECT_FALSE(out->flush());
    EXPECT_TRUE(out->failed());
}

}  // namespace
