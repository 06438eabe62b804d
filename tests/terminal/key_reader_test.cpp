// The key reader over a pipe: keys typed ahead, the end of input, and the Esc that
// waits for the rest of a sequence before it counts as Esc.
#include "terminal/key_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ui/keys.h"

namespace {

class Pipe {
public:
    Pipe() {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        read_end = fds[0];
        write_end = fds[1];
    }
    ~Pipe() {
        close(read_end);
        close_writing();
    }
    void send(const std::string& bytes) const {
        EXPECT_EQ(write(write_end, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void close_writing() {
        if (write_end >= 0) close(write_end);
        write_end = -1;
    }
    int read_end = -1;
    int write_end = -1;
};

// Keys until input ends (-1 included).
std::vector<int> keys_to_end(KeyReader& reader) {
    std::vector<int> keys;
    for (int key = 0; key >= 0 && keys.size() < 100;) {
        key = reader.next_key([](bool) { return true; });
        keys.push_back(key);
    }
    return keys;
}

TEST(KeyReader, TypedAheadLineFeedIsEnterOnlyWhenTheShellTranslatedIt) {
    for (bool translated : {true, false}) {
        SCOPED_TRACE(translated);
        Pipe input;
        KeyReader reader(input.read_end);
        input.send("ab\n");
        reader.take_typed_ahead(translated);
        // Typed once the program's modes are in force, a line feed is Ctrl+J.
        input.send("\n");
        input.close_writing();
        int enter = translated ? kKeyEnter : '\n';
        EXPECT_EQ(keys_to_end(reader), (std::vector<int>{'a', 'b', enter, '\n', -1}));
    }
}

TEST(KeyReader, EndOfInputAfterTheLastKeysAndAfterALoneEsc) {
    Pipe input;
    KeyReader reader(input.read_end);
    input.send("x\x1b[Ay\x1b");
    input.close_writing();
    // Nothing more can finish the last Esc: it is Esc at once.
    EXPECT_EQ(keys_to_end(reader), (std::vector<int>{'x', kKeyUp, 'y', kKeyEsc, -1}));
    // Ended stays ended.
    EXPECT_EQ(reader.next_key([](bool) { return true; }), -1);
}

TEST(KeyReader, ALoneEscWaitsForTheRestOfASequenceThenCounts) {
    Pipe input;
    KeyReader reader(input.read_end);
    input.send("\x1b");
    int wakes = 0;
    // The reader comes back to the backend while it waits, then settles on Esc.
    EXPECT_EQ(reader.next_key([&](bool) {
        ++wakes;
        return true;
    }),
              kKeyEsc);
    EXPECT_GE(wakes, 2);
    // A whole sequence that arrives at once is its key, never an Esc and a stray text.
    input.send("\x1b[B\x1bOH");
    EXPECT_EQ(reader.next_key([](bool) { return true; }), kKeyDown);
    EXPECT_EQ(reader.next_key([](bool) { return true; }), kKeyHome);
    EXPECT_FALSE(reader.key_waiting());
}

TEST(KeyReader, KeysHeldBackWhileTheBackendCannotShowThemAreKept) {
    Pipe input;
    KeyReader reader(input.read_end);
    input.send("pq");
    int refusals = 2;
    EXPECT_EQ(reader.next_key([&](bool key_ready) { return !key_ready || refusals-- <= 0; }), 'p');
    EXPECT_TRUE(reader.key_waiting());
    EXPECT_EQ(reader.next_key([](bool) { return true; }), 'q');
}

}  // namespace
