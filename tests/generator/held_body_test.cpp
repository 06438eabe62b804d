// A held body comes back whole, in file form, whether it stayed in its writer's block
// or went on to the temporary file, and across the block's edge.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "generator/held_body.h"
#include "generator/write_behind.h"
#include "procedure_text.h"

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;

// Written behind, the procedure file's writes are made by the thread, and a body from
// the temporary file is read straight into the ring's blocks.
enum class Behind { kNone, kSinkAlone, kThread };

TEST(HeldBody, ComesBackAsWrittenFromMemoryAndFromTheTemporaryFile) {
    for (Behind behind : {Behind::kNone, Behind::kSinkAlone, Behind::kThread}) {
        for (std::size_t lines : {std::size_t{0}, std::size_t{1}, kBlock / 20 - 1, kBlock / 20 + 1, 3 * kBlock / 20 + 7}) {
            const std::string label = std::to_string(lines) + " lines, " + std::to_string(static_cast<int>(behind));
            std::string text;
            for (std::size_t i = 0; i < lines; ++i) text += "@ " + std::to_string(i % 24) + ",1 SAY 'x'\n";
            std::optional<WriteBehind> thread;
            if (behind == Behind::kThread) thread.emplace();
            auto held = std::make_unique<HeldBody>();
            held->writer().write_output(text);
            StringSink sink;
            BehindSink behind_sink(sink);
            auto out = std::make_unique<ProcedureWriter>(behind == Behind::kNone ? static_cast<OutputSink&>(sink)
                                                                                 : behind_sink);
            out->write_output("PROCEDURE X\n");
            EXPECT_TRUE(held->copy_to(*out)) << label;
            out->write_output("RETURN\n");
            EXPECT_TRUE(out->flush()) << label;
            EXPECT_TRUE(behind_sink.settle()) << label;
            EXPECT_EQ(sink.bytes, crlf("PROCEDURE X\n" + text + "RETURN\n")) << label;
        }
    }
}

// The procedure file's sink fails while a held body from the temporary file is read
// into it: that failure and its errno are kept, the copy stops, and nothing after the
// failed write reaches the sink. Written behind, the failure may come after the copy
// has handed its last block over; settling tells it.
TEST(HeldBody, AFailedWriteOfTheProcedureFileStopsTheCopyAndIsKept) {
    struct FailingSink final : OutputSink {
        bool write(const char* data, std::size_t size) override {
            if (++calls == 2) {
                errno = ENOSPC;
                return false;
            }
            if (calls < 2) bytes.append(data, size);
            else after_failure = true;
            return true;
        }
        int calls = 0;
        bool after_failure = false;
        std::string bytes;
    };
    std::string text;
    while (text.size() < 5 * kBlock) text += "@ 1,1 SAY 'x'\n";
    for (bool behind : {false, true}) {
        std::optional<WriteBehind> thread;
        if (behind) thread.emplace();
        auto held = std::make_unique<HeldBody>();
        held->writer().write_output(text);
        FailingSink sink;
        BehindSink behind_sink(sink);
        auto out = std::make_unique<ProcedureWriter>(behind ? static_cast<OutputSink&>(behind_sink) : sink);
        out->write_output("PROCEDURE X\n");
        EXPECT_TRUE(held->copy_to(*out));
        out->write_output("RETURN\n");
        if (behind) {
            errno = 0;
            EXPECT_FALSE(behind_sink.settle());
            EXPECT_EQ(errno, ENOSPC);
        } else {
            EXPECT_TRUE(out->failed());
            EXPECT_FALSE(out->flush());
            EXPECT_EQ(out->error(), ENOSPC);
        }
        EXPECT_EQ(sink.calls, 2) << behind;
        EXPECT_FALSE(sink.after_failure) << behind;
        // Before the failed write: the first block, or the first blocks written together.
        const std::string whole = crlf("PROCEDURE X\n" + text);
        EXPECT_TRUE(sink.bytes == whole.substr(0, sink.bytes.size())) << behind;
        EXPECT_EQ(sink.bytes.size() % kBlock, 0u) << behind;
        if (!behind) {
            EXPECT_EQ(sink.bytes.size(), kBlock);
        }
        EXPECT_LT(sink.bytes.size(), whole.size()) << behind;
    }
}

}  // namespace
