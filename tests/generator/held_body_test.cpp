// A held body comes back whole, in file form, whether it stayed in its writer's block
// or went on to the temporary file, and across the block's edge.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "generator/held_body.h"
#include "procedure_text.h"

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;

TEST(HeldBody, ComesBackAsWrittenFromMemoryAndFromTheTemporaryFile) {
    for (std::size_t lines : {std::size_t{0}, std::size_t{1}, kBlock / 20 - 1, kBlock / 20 + 1, 3 * kBlock / 20 + 7}) {
        std::string text;
        for (std::size_t i = 0; i < lines; ++i) text += "@ " + std::to_string(i % 24) + ",1 SAY 'x'\n";
        auto held = std::make_unique<HeldBody>();
        held->writer().write_output(text);
        StringSink sink;
        auto out = std::make_unique<ProcedureWriter>(sink);
        out->write_output("PROCEDURE X\n");
        EXPECT_TRUE(held->copy_to(*out)) << lines << " lines";
        out->write_output("RETURN\n");
        EXPECT_TRUE(out->flush());
        EXPECT_EQ(sink.bytes, crlf("PROCEDURE X\n" + text + "RETURN\n")) << lines << " lines";
    }
}

// The procedure file's sink fails while a held body from the temporary file is read
// into it: that failure and its errno are kept, the copy stops, and nothing after the
// failed write reaches the sink.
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
    auto held = std::make_unique<HeldBody>();
    held->writer().write_output(text);
    FailingSink sink;
    auto out = std::make_unique<ProcedureWriter>(sink);
    out->write_output("PROCEDURE X\n");
    EXPECT_TRUE(held->copy_to(*out));
    EXPECT_TRUE(out->failed());
    out->write_output("RETURN\n");
    EXPECT_FALSE(out->flush());
    EXPECT_EQ(out->error(), ENOSPC);
    EXPECT_EQ(sink.calls, 2);
    EXPECT_FALSE(sink.after_failure);
    EXPECT_EQ(sink.bytes, crlf("PROCEDURE X\n" + text).substr(0, kBlock));
}

}  // namespace
