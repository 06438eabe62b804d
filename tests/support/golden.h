// Golden files: compared byte for byte; a failure names the first line that differs.
// With SCRIBLET_UPDATE_GOLDEN=1 in the environment the file is written instead.
#pragma once

#include <string>

// tests/golden/<name>
void expect_golden(const std::string& name, const std::string& actual);
// The grid against tests/golden/screens/<name>.txt.
void expect_golden_screen(const std::string& name);

std::string read_file(const std::string& path);
// ../shared/testdata/<relative>, or "" when the shared material is absent.
std::string shared_testdata(const std::string& relative);
