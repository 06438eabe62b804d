// Names found ignoring case, and which files the program will open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "files/files.h"
#include "files/run_inputs.h"
#include "files_support.h"

namespace {

// A directory where case matters: three spellings of one name, a subdirectory, a
// drive-like directory and a name with a letter outside ASCII.
class Names : public ::testing::Test {
protected:
    void SetUp() override {
        write_temp_file(work.path(), "customer.dbf", "dbf");
        write_temp_file(work.path(), "DATA.TXT", "upper");
        write_temp_file(work.path(), "Data.txt", "mixed");
        write_temp_file(work.path(), "data.txt", "lower");
        mkdir("Sub", 0777);
        write_temp_file(work.path(), "Sub/inner.PRG", "inner");
        mkdir("c:", 0777);
        mkdir("c:/data", 0777);
        write_temp_file(work.path(), "c:/data/cust.dbf", "cust");
        write_temp_file(work.path(), "caf\xC3\xA9.dbf", "cafe");
    }
    WorkingDirectory work;
};

struct NameCase {
    const char* held;  // code page 437
    const char* path;  // UTF-8, relative to the working directory
};

constexpr NameCase kNameCases[] = {
    {"CUSTOMER.DBF", "customer.dbf"},
    {"customer.dbf", "customer.dbf"},
    // An exact spelling wins over an earlier one in byte order.
    {"data.txt", "data.txt"},
    {"Data.txt", "Data.txt"},
    // Otherwise the first in byte order: capitals sort before small letters.
    {"DaTa.TxT", "DATA.TXT"},
    {"SUB\\INNER.PRG", "Sub/inner.PRG"},
    {"sub/inner.prg", "Sub/inner.PRG"},
    {"SUB\\/INNER.PRG", "Sub/inner.PRG"},
    {"SUB\\", "Sub/"},
    {"C:\\DATA\\CUST.DBF", "c:/data/cust.dbf"},
    // Parts that do not exist stay as held, and nothing below them is looked up.
    {"SUB\\NEW.PRG", "Sub/NEW.PRG"},
    {"NEW\\SUB\\INNER.PRG", "NEW/SUB/INNER.PRG"},
    {"CUSTOMER.DBF\\X", "customer.dbf/X"},
    // 0x82 is e acute; only A-Z fold, so E acute (0x90) is another letter.
    {"CAF\x82.DBF", "caf\xC3\xA9.dbf"},
    {"CAF\x90.DBF", "CAF\xC3\x89.DBF"},
    {"SUB\\..\\CUSTOMER.DBF", "Sub/../customer.dbf"},
    {"", ""},
};

TEST_F(Names, ResolvesEachPartIgnoringCase) {
    for (const NameCase& c : kNameCases) EXPECT_EQ(resolve_name(c.held), c.path) << "held as " << c.held;
}

// The second round of lookups is served from the listings the first one kept.
TEST_F(Names, KeptListingsGiveTheSameAnswers) {
    FolderListings listings;
    for (int round = 0; round < 2; ++round)
        for (const NameCase& c : kNameCases)
            EXPECT_EQ(resolve_name(c.held), c.path) << "held as " << c.held << ", round " << round;
}

// A file this program makes joins the kept listing of its folder; one another program
// makes is seen once the listings are no longer kept.
TEST_F(Names, KeptListingsSeeTheFilesTheProgramMakes) {
    {
        FolderListings listings;
        EXPECT_EQ(resolve_name("SUB\\NEW.PRG"), "Sub/NEW.PRG");
        EXPECT_EQ(resolve_name("SUB\\OTHER.PRG"), "Sub/OTHER.PRG");
        // The same folder by another path: one listing of it, which learns the new file too.
        EXPECT_EQ(resolve_name("SUB\\..\\SUB\\OTHER.PRG"), "Sub/../Sub/OTHER.PRG");
        OutputFile out;
        ASSERT_TRUE(out.create("SUB\\NEW.PRG"));
        ASSERT_TRUE(out.commit());
        EXPECT_EQ(resolve_name("sub\\new.prg"), "Sub/NEW.PRG");
        EXPECT_EQ(resolve_name("SUB\\..\\SUB\\new.prg"), "Sub/../Sub/NEW.PRG");
        EXPECT_EQ(resolve_name("SUB\\OTHER.PRG"), "Sub/OTHER.PRG");
    }
    write_temp_file(work.path(), "Sub/other.prg", "other");
    EXPECT_EQ(resolve_name("SUB\\OTHER.PRG"), "Sub/other.prg");
}

// Each part as typed first, then as held, then ignoring case; never back up a level.
TEST(TypedNames, EachPartIsTriedAsTypedThenAsHeldThenIgnoringCase) {
    WorkingDirectory work;
    write_temp_file(work.path(), "customer.dbf", "small");
    write_temp_file(work.path(), "Customer.dbf", "mixed");
    mkdir("lower", 0777);
    mkdir("LOWER", 0777);  // empty
    write_temp_file(work.path(), "lower/GOOD.DBF", "good");
    write_temp_file(work.path(), "lower/good.fmt", "format");
    write_temp_file(work.path(), "CUST.DBF", "upper");
    write_temp_file(work.path(), "cust.dbf", "small");
    struct Case {
        const char* held;
        const char* typed;
        const char* path;
    };
    const Case cases[] = {
        {"CUSTOMER.DBF", "customer.dbf", "customer.dbf"},
        {"CUSTOMER.DBF", "Customer.dbf", "Customer.dbf"},
        // Typed in capitals, or not at all: the first in byte order, capitals first.
        {"CUSTOMER.DBF", "CUSTOMER.DBF", "Customer.dbf"},
        {"CUSTOMER.DBF", nullptr, "Customer.dbf"},
        // The held name itself comes before the byte order.
        {"CUST.DBF", "Cust.dbf", "CUST.DBF"},
        {"CUST.DBF", "cust.dbf", "cust.dbf"},
        {"LOWER\\GOOD.DBF", "lower/GOOD.DBF", "lower/GOOD.DBF"},
        {"LOWER\\GOOD.FMT", "lower\\GOOD.FMT", "lower/good.fmt"},
        // The empty LOWER wins as held, and the lookup does not go back from it.
        {"LOWER\\GOOD.DBF", nullptr, "LOWER/GOOD.DBF"},
        {"LOWER\\GOOD.DBF", "LOWER/good.dbf", "LOWER/GOOD.DBF"},
        // A missing part keeps the held spelling, and so does everything below it.
        {"NEW\\CUST.DBF", "new/cust.dbf", "NEW/CUST.DBF"},
        {"LOWER\\NEW.PRG", "lower\\new.prg", "lower/NEW.PRG"},
        // A typed spelling of another name is not used.
        {"CUSTOMER.DBF", "customer.prg", "Customer.dbf"},
        {"CUSTOMER.DBF", "customer.dbf.dbf", "Customer.dbf"},
        {"CUSTOMER.DBF", "", "Customer.dbf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolve_name(FileName(c.held, c.typed)), c.path)
            << c.held << " typed " << (c.typed ? c.typed : "(none)");

    std::FILE* data = open_data_file(FileName("CUSTOMER.DBF", "customer.dbf"));
    ASSERT_NE(data, nullptr);
    char bytes[8] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, data), 5u);
    EXPECT_STREQ(bytes, "small");
    std::fclose(data);
}

TEST_F(Names, LeadingSeparatorMeansTheRoot) {
    std::string held = work.path() + "/SUB/INNER.PRG";
    for (char& c : held)
        if (c == '/') c = '\\';
    EXPECT_EQ(resolve_name(held.c_str()), work.path() + "/Sub/inner.PRG");
    EXPECT_EQ(resolve_name((work.path() + "/CUSTOMER.DBF").c_str()), work.path() + "/customer.dbf");
}

TEST_F(Names, NewFileTakesTheNameAsHeld) {
    OutputFile out;
    ASSERT_TRUE(out.create("SUB\\NEW.PRG"));
    ASSERT_TRUE(out.write("x", 1));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(entries("Sub"), (std::vector<std::string>{"NEW.PRG", "inner.PRG"}));
}

TEST_F(Names, OpensTheFileFoundIgnoringCase) {
    std::FILE* data = open_data_file("CUSTOMER.DBF");
    ASSERT_NE(data, nullptr);
    char bytes[8] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, data), 3u);
    EXPECT_STREQ(bytes, "dbf");
    std::fclose(data);
    std::FILE* format = open_format_file("c:\\DATA\\CUST.DBF");
    ASSERT_NE(format, nullptr);
    std::fclose(format);
}

// An input is known by its device and inode, whatever name a later output uses.
TEST_F(Names, RunInputsKnowTheFilesNotTheNames) {
    ASSERT_EQ(symlink("customer.dbf", "link.dbf"), 0);
    ASSERT_EQ(link("customer.dbf", "hard.dbf"), 0);
    struct Pair {
        const char* input;
        const char* output;
        bool same;
    };
    const Pair pairs[] = {
        {"CUSTOMER.DBF", "customer.dbf", true},
        {"CUSTOMER.DBF", "SUB\\..\\CUSTOMER.DBF", true},
        {"CUSTOMER.DBF", "LINK.DBF", true},
        {"CUSTOMER.DBF", "HARD.DBF", true},
        {"CUSTOMER.DBF", "DATA.TXT", false},
        {"DATA.TXT", "Data.txt", false},
        // An output file not made yet is no input, nor is a file that is not there.
        {"MISSING.PRG", "MISSING.PRG", false},
        // Only regular files are read as inputs.
        {"/dev/null", "/dev/null", false},
        {"SUB", "SUB", false},
    };
    for (const Pair& p : pairs) {
        RunInputs inputs;
        inputs.add(p.input, InputRole::kFormatFile, 0, "CUSTOMER.DBF");
        const RunInput* found = inputs.find(p.output);
        EXPECT_EQ(found != nullptr, p.same) << p.input << " and " << p.output;
        if (found != nullptr) {
            EXPECT_EQ(found->role, InputRole::kFormatFile);
        }
    }

    std::FILE* data = open_data_file("customer.dbf");
    ASSERT_NE(data, nullptr);
    RunInputs inputs;
    inputs.add_stream(data, InputRole::kDataFile, 1, "CUSTOMER.DBF");
    inputs.add_stream(nullptr, InputRole::kDataFile, 2, "OTHER.DBF");
    ASSERT_NE(inputs.find("LINK.DBF"), nullptr);
    EXPECT_EQ(inputs.find("LINK.DBF")->table, 1);
    EXPECT_EQ(inputs.find("LINK.DBF")->table_name, "CUSTOMER.DBF");
    EXPECT_NE(inputs.find("hard.dbf"), nullptr);
    EXPECT_EQ(inputs.find("DATA.TXT"), nullptr);
    EXPECT_EQ(inputs.find("MISSING.PRG"), nullptr);
    int again = open("hard.dbf", O_RDONLY);
    EXPECT_NE(inputs.find_descriptor(again), nullptr);
    close(again);
    EXPECT_EQ(inputs.find_descriptor(-1), nullptr);
    std::fclose(data);
}

enum class Kind { kReadWrite, kReadOnly, kNoRead, kDirectory, kFifo, kDevice, kMissing };

struct OpenCase {
    Kind kind;
    const char* name;
    bool data;      // open_data_file succeeds
    bool format;    // open_format_file succeeds
    bool existing;  // output_file_exists
    bool writable;  // may_write_file
    int error;      // errno when open_data_file refuses, for the message that says why
};

// Run as an unprivileged user: the bytes and permissions each open must respect.
TEST(OpeningFiles, OnlyRegularFilesWithTheRightPermissions) {
    WorkingDirectory work;
    const OpenCase cases[] = {
        {Kind::kReadWrite, "RW.DBF", true, true, true, true, 0},
        // The data file is only read: a read-only one opens, and the system is asked
        // whether it may be written.
        {Kind::kReadOnly, "RO.DBF", true, true, false, false, 0},
        {Kind::kNoRead, "WO.DBF", false, false, false, true, EACCES},
        {Kind::kDirectory, "DIR.DBF", false, false, false, true, EISDIR},
        {Kind::kFifo, "FIFO.DBF", false, false, false, true, kErrorFifo},
        {Kind::kDevice, "\\DEV\\NULL", false, false, false, true, kErrorDevice},
        {Kind::kMissing, "MISSING.DBF", false, false, false, false, ENOENT},
    };
    // CR LF and Ctrl-Z come through untouched: both streams are binary.
    const std::string content = "\x03line\r\n\x1A rest";
    for (const OpenCase& c : cases) {
        std::string lower = c.name;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        switch (c.kind) {
        case Kind::kReadWrite: write_temp_file(work.path(), lower, content); chmod(lower.c_str(), 0666); break;
        case Kind::kReadOnly: write_temp_file(work.path(), lower, content); chmod(lower.c_str(), 0444); break;
        case Kind::kNoRead: write_temp_file(work.path(), lower, content); chmod(lower.c_str(), 0222); break;
        case Kind::kDirectory: mkdir(lower.c_str(), 0777); chmod(lower.c_str(), 0777); break;
        case Kind::kFifo: mkfifo(lower.c_str(), 0666); chmod(lower.c_str(), 0666); break;
        case Kind::kDevice: case Kind::kMissing: break;
        }
    }
    std::string failures = run_in_child(true, [&] {
        std::string found;
        auto check = [&](const char* name, const char* what, std::FILE* stream, bool expected) {
            if ((stream != nullptr) != expected)
                found += std::string(name) + ": " + what + (expected ? " refused\n" : " opened\n");
            if (!stream) return;
            char bytes[64];
            std::size_t got = std::fread(bytes, 1, sizeof bytes, stream);
            if (std::string(bytes, got) != content) found += std::string(name) + ": " + what + " bytes differ\n";
            int flags = fcntl(fileno(stream), F_GETFL);
            if (flags & O_NONBLOCK) found += std::string(name) + ": " + what + " left non-blocking\n";
            if ((flags & O_ACCMODE) != O_RDONLY) found += std::string(name) + ": " + what + " open for writing\n";
            std::fclose(stream);
        };
        for (const OpenCase& c : cases) {
            errno = 0;
            std::FILE* data = open_data_file(c.name);
            if (!data && errno != c.error)
                found += std::string(c.name) + ": refused with " + file_error_text(errno) + "\n";
            if (may_write_file(c.name) != c.writable)
                found += std::string(c.name) + (c.writable ? ": may not be written\n" : ": may be written\n");
            check(c.name, "data file", data, c.data);
            check(c.name, "format file", open_format_file(c.name), c.format);
            if (output_file_exists(c.name) != c.existing)
                found += std::string(c.name) + (c.existing ? ": existing output not seen\n" : ": seen as an existing output\n");
        }
        return found;
    });
    EXPECT_EQ(failures, "");
}

}  // namespace
