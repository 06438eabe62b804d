// The writes made behind: several sinks' bytes reach their targets whole and in order,
// with a write-behind thread or without one, and a target's first failed write is the
// one told, nothing after it made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dbf_builder.h"
#include "files_support.h"
#include "format/format_reader.h"
#include "generator/write_behind.h"
#include "mixed_lines.h"
#include "procedure_text.h"

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;

// Texts of every length that matters to the ring: short ones, a block's worth, and
// longer than several blocks in one write.
std::vector<std::string> pieces(int sink) {
    std::vector<std::string> texts;
    for (std::size_t size : {std::size_t{1}, std::size_t{100}, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 17,
                             std::size_t{7}, 5 * kBlock}) {
        std::string text;
        for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('a' + (i * 7 + sink + size) % 26);
        texts.push_back(text);
    }
    return texts;
}

enum class Behind { kNone, kOne, kNested };

// One sink alone, whose pieces wait in the ring one after the other, and three taking
// turns.
TEST(WriteBehind, SeveralSinksBytesReachTheirTargetsWholeAndInOrder) {
    for (Behind behind : {Behind::kNone, Behind::kOne, Behind::kNested}) {
        for (int count : {1, 3}) {
            const std::string label = std::to_string(static_cast<int>(behind)) + " of " + std::to_string(count);
            StringSink targets[3];
            std::string expected[3];
            std::optional<WriteBehind> outer, inner;
            if (behind != Behind::kNone) outer.emplace();
            if (behind == Behind::kNested) inner.emplace();  // the outer one's thread writes
            std::vector<std::unique_ptr<BehindSink>> sinks;
            for (int i = 0; i < count; ++i) sinks.push_back(std::make_unique<BehindSink>(targets[i]));
            // Straight to the sinks, and through writers whose full blocks are handed over.
            for (int round = 0; round < 3; ++round) {
                for (std::size_t piece = 0; piece < pieces(0).size(); ++piece) {
                    for (int i = 0; i < count; ++i) {
                        const std::string text = pieces(i)[piece];
                        EXPECT_TRUE(sinks[i]->write(text.data(), text.size()));
                        expected[i] += text;
                    }
                }
            }
            // Many short ones: the thread finds several waiting at once.
            for (int piece = 0; piece < 20000; ++piece) {
                for (int i = 0; i < count; ++i) {
                    const std::string text = std::to_string(piece * 3 + i);
                    EXPECT_TRUE(sinks[i]->write(text.data(), text.size()));
                    expected[i] += text;
                }
            }
            for (int i = 0; i < count; ++i) {
                auto writer = std::make_unique<ProcedureWriter>(*sinks[i]);
                for (int line = 0; line < 20000; ++line) writer->write_output("@ 1,1 SAY 'x'\n");
                EXPECT_TRUE(writer->flush());
                for (int line = 0; line < 20000; ++line) expected[i] += "@ 1,1 SAY 'x'\r\n";
            }
            for (int i = 0; i < count; ++i) {
                EXPECT_TRUE(sinks[i]->settle());
                EXPECT_EQ(targets[i].bytes.size(), expected[i].size()) << label << ", sink " << i;
                EXPECT_TRUE(targets[i].bytes == expected[i]) << label << ", sink " << i;
            }
        }
    }
}

// A slow target, so that blocks wait to be written while the writers go on.
struct SlowTarget final : OutputSink {
    bool write(const char* data, std::size_t size) override {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        bytes.append(data, size);
        return true;
    }
    std::string bytes;
};

// Writers whose buffers are the pool's blocks, more of them than the pool lends blocks
// to, taking turns with lines of many lengths so that their blocks are handed over in
// every order: each target gets its writer's bytes whole and in order, a flushed writer
// goes on in a block of its own again, and bytes given back unwritten reach no target.
TEST(WriteBehind, WritersFillingThePoolsBlocksInTurnKeepEachTargetsBytesInOrder) {
    constexpr int kWriters = 6;
    for (bool behind : {false, true}) {
        SlowTarget targets[kWriters];
        std::string expected[kWriters];
        std::optional<WriteBehind> thread;
        if (behind) thread.emplace();
        {
            std::vector<std::unique_ptr<BehindSink>> sinks;
            std::vector<std::unique_ptr<ProcedureWriter>> writers;
            for (int i = 0; i < kWriters; ++i) {
                sinks.push_back(std::make_unique<BehindSink>(targets[i]));
                writers.push_back(std::make_unique<ProcedureWriter>(*sinks[i]));
            }
            for (int line = 0; line < 60000; ++line) {
                for (int i = 0; i < kWriters; ++i) {
                    if (line % (i + 2) != 0) continue;
                    std::string text = std::to_string(line * kWriters + i) + std::string((line * 13 + i) % 90, 'a' + i);
                    writers[i]->write_output(text + "\n");
                    expected[i] += text + "\r\n";
                }
                if (line == 30000) {
                    EXPECT_TRUE(writers[1]->flush());
                    EXPECT_TRUE(writers[2]->flush());
                    writers[2]->write_output("unwritten\n");
                    writers[2]->give_back();
                }
            }
            for (int i = 0; i < kWriters; ++i) EXPECT_TRUE(writers[i]->flush()) << i;
            for (int i = 0; i < kWriters; ++i) EXPECT_TRUE(sinks[i]->settle()) << i;
        }
        for (int i = 0; i < kWriters; ++i) {
            EXPECT_EQ(targets[i].bytes.size(), expected[i].size()) << behind << ", writer " << i;
            EXPECT_TRUE(targets[i].bytes == expected[i]) << behind << ", writer " << i;
        }
    }
}

// A target that fails at its given write with ENOSPC and would take any write after.
struct FailingTarget final : OutputSink {
    explicit FailingTarget(int failing) : failing_call(failing) {}
    bool write(const char* data, std::size_t size) override {
        if (++calls == failing_call) {
            errno = ENOSPC;
            return false;
        }
        bytes.append(data, size);
        return true;
    }
    int failing_call;
    int calls = 0;
    std::string bytes;
};

// Alone, a sink's blocks that wait together in the ring go in one write; between
// another sink's, each goes alone.
TEST(WriteBehind, TheFirstFailedWriteIsToldAndNothingAfterItIsMade) {
    const std::string block(kBlock, 'b');
    for (bool behind : {false, true}) {
        for (bool alone : {false, true}) {
            for (int failing : {1, 3}) {
                const std::string label = std::to_string(behind) + std::to_string(alone) + std::to_string(failing);
                FailingTarget target(failing);
                StringSink other_target;
                std::optional<WriteBehind> thread;
                if (behind) thread.emplace();
                BehindSink sink(target), other(other_target);
                bool failure_told = false;
                for (int i = 0; i < 40; ++i) {
                    errno = 0;
                    if (!sink.write(block.data(), block.size())) {
                        EXPECT_EQ(errno, ENOSPC) << label;
                        failure_told = true;
                    }
                    if (!alone) {
                        EXPECT_TRUE(other.write(block.data(), block.size()));
                    }
                }
                errno = 0;
                EXPECT_FALSE(sink.settle()) << label;
                EXPECT_EQ(errno, ENOSPC);
                // Told at a later write or at the latest by settle; without a thread at once.
                EXPECT_TRUE(failure_told || behind);
                EXPECT_EQ(target.calls, failing) << label << ": no write after the failed one";
                // What came before the failed write, whole blocks of it; one a write unless joined.
                const std::size_t before = target.bytes.size();
                EXPECT_EQ(target.bytes, std::string(before, 'b')) << label;
                EXPECT_EQ(before % kBlock, 0u) << label;
                if (!(behind && alone)) {
                    EXPECT_EQ(before, static_cast<std::size_t>(failing - 1) * kBlock) << label;
                }
                EXPECT_LT(before, 40 * kBlock) << label;
                errno = 0;
                EXPECT_FALSE(sink.write("x", 1));
                EXPECT_EQ(errno, ENOSPC);
                EXPECT_TRUE(other.settle());
                EXPECT_EQ(other_target.bytes.size(), alone ? 0 : 40 * kBlock);
            }
        }
    }
}

// The pieces a FormatReader cuts from the source, and whether the reader's end stays.
std::vector<std::string> pieces_of(FormatSource source) {
    std::vector<std::string> pieces;
    FormatReader reader(source);
    std::string_view piece;
    while (reader.next(piece)) pieces.emplace_back(piece);
    EXPECT_FALSE(reader.next(piece)) << "the end stays the end";
    return pieces;
}

// Read ahead, the file's pieces are those its reader cuts reading it itself: ring blocks
// taken in place, the unfinished piece carried over from one to the next, Ctrl-Z and
// the end wherever they fall. A small file is read as it is. Once the read-ahead ends,
// mid-file or after the end, a rewind reads the file again from its first byte.
TEST(FormatReadAhead, GivesTheReaderTheFilesPiecesAndLeavesItToARewind) {
    const std::string folder = temp_dir();
    const std::string lines = mixed_lines((std::size_t{5} << 20) + 12345, 4321);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"100 bytes", lines.substr(0, 100)},
        {"a few blocks", lines.substr(0, 1 << 17)},
        {"5 MiB and a part block", lines},
        {"a Ctrl-Z after the first blocks", lines.substr(0, 200000) + "\x1a" + lines.substr(0, 200000)},
        {"line feeds only", std::string(1 << 20, '\n')},
        {"one line of 1 MiB", std::string(1 << 20, 'x')},
    };
    for (const Case& c : cases) {
        const std::string path = write_temp_file(folder, "F.FMT", c.bytes);
        std::FILE* plain = std::fopen(path.c_str(), "rb");
        ASSERT_NE(plain, nullptr);
        const std::vector<std::string> expected = pieces_of(plain);
        std::rewind(plain);
        for (bool whole : {true, false}) {
            {
                FormatReadAhead ahead(plain);
                FormatSource source = ahead.source();
                EXPECT_EQ(source.file() == plain, c.bytes.size() < (std::size_t{1} << 17)) << c.name;
                if (whole) {
                    EXPECT_TRUE(pieces_of(source) == expected) << c.name;
                } else {
                    FormatReader reader(source);
                    std::string_view piece;
                    EXPECT_TRUE(reader.next(piece)) << c.name;
                    EXPECT_EQ(piece, expected.front()) << c.name;
                }
            }
            std::rewind(plain);
            EXPECT_TRUE(pieces_of(plain) == expected) << c.name << (whole ? ", after the end" : ", after a stop");
            std::rewind(plain);
        }
        std::fclose(plain);
    }
}

}  // namespace
