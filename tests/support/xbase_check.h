// The xBase check of ../shared/tools/xbase-check: a procedure file compiled with
// Harbour and run against its data file. Harbour is found through HARBOUR_BIN or an
// hbmk2 on the PATH; tests skip with a message when it or the tool is absent.
#pragma once

#include <string>
#include <vector>

struct XbaseCheckInput {
    std::string dbf;  // paths
    std::string fmt;  // "" for none
    std::string prg;
    std::string procedure_prefix;
    std::string variable_prefix = "M";
    std::vector<std::string> extra;  // more arguments: --only, --expect-fail, ...
};

struct XbaseCheckResult {
    int status = -1;       // the tool's exit status: 0 every check passed
    std::string output;    // every line it printed
    std::string summary;   // its last line, "N passed, M failed"
};

// Why the check cannot run here ("" when it can).
std::string xbase_check_unavailable();
// The folder of harbour and hbmk2, or "" when Harbour is absent.
std::string harbour_bin();

XbaseCheckResult run_xbase_check(const XbaseCheckInput& input);

// A dBase III memo file with no memo in it yet, for a table with memo fields.
std::string empty_memo_file();
