// A platform for the whole interactive program over the scripted backend: the same
// backend for the prompt and the screen, standard output and error kept in strings,
// and the data file's directory as the working directory.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "dbf_builder.h"
#include "driver/scriblet_main.h"
#include "settings/run_state.h"
#include "script_backend.h"

class FakePlatform : public Platform {
public:
    bool has_terminal = true;
    bool screen_works = true;
    int prompts = 0;
    int screens = 0;
    bool screen_ended = false;
    bool file_open_at_screen_end = false;
    std::string out;
    std::string err;
    int output_error = 0;  // when set, standard output fails with this errno

    Backend* begin_prompt() override {
        ++prompts;
        return has_terminal ? backend_ : nullptr;
    }
    void end_prompt() override {}
    Backend* begin_screen() override {
        ++screens;
        if (!screen_works) {
            err += "no screen\n";
            return nullptr;
        }
        return backend_;
    }
    void end_screen() override {
        screen_ended = true;
        file_open_at_screen_end = run_state().data_file != nullptr;
    }
    bool print(const char* text) override {
        if (output_error == 0) {
            out += text;
            return true;
        }
        errno = output_error;
        return false;
    }
    void print_error(const char* text) override { err += text; }

private:
    Backend* backend_ = &script_backend();
};

// Runs the program with these arguments after the program's own name.
inline int run_program(FakePlatform& platform, const std::vector<std::string>& args,
                       const std::string& program = "scriblet") {
    std::vector<std::string> owned{program};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : owned) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return scriblet_main(static_cast<int>(owned.size()), argv.data(), platform);
}

// A fresh grid and a temporary working directory holding cust.dbf.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui_reset();
        char* here = getcwd(nullptr, 0);
        previous_dir_ = here;
        free(here);
        dir_ = temp_dir();
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        write_temp_file(dir_, "cust.dbf", dbf_bytes(customer()));
    }
    void TearDown() override {
        // A test that ran out of keys leaves the run in the middle.
        if (run_state().data_file != nullptr) std::fclose(run_state().data_file);
        run_state().data_file = nullptr;
        EXPECT_EQ(chdir(previous_dir_.c_str()), 0);
    }
    static DbfLayout customer() {
        DbfLayout layout;
        layout.record_count = 3;
        layout.fields = {{"NAME", 'C', 20}, {"CITY", 'C', 15}, {"BALANCE", 'N', 10, 2},
                       {"JOINED", 'D', 8},  {"ACTIVE", 'L', 1}, {"NOTES", 'M', 10}};
        return layout;
    }
    std::string dir_;

private:
    std::string previous_dir_;
};
