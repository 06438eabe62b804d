// The batch program's command line: what to do, with which settings and files.
#pragma once

#include <string>
#include <vector>

enum class GenMode { kGenerate, kStructure, kCheck };

struct GenOptions {
    GenMode mode = GenMode::kGenerate;
    // As typed (UTF-8), in the order given; each normalised later, as the dialogs'
    // program does. -o and -f go with one only.
    std::vector<std::string> data_files;
    std::string output_file;  // "" for the derived name; "-" for standard output
    std::string format_file;  // "" for the derived name
    bool no_format = false;   // no format file on purpose
    // The three text settings, already checked and held in code page 437.
    std::string variable_prefix = "M";
    std::string procedure_prefix;
    std::string default_date = "DATE()";
    bool force = false;
    bool quiet = false;
    bool json = false;  // --structure or --check as one JSON array
    bool mend = false;  // the format file read as dBase reads it
    bool help = false;
    bool version = false;
};

// Reads argv into options. Returns 0, or -1 with the reason in error (a usage error).
int parse_gen_options(int argc, char** argv, GenOptions& options, std::string& error);

// The text of --help.
const char* gen_usage();
