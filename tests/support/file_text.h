// Whole files as strings, for tests that write fixtures and check what a program wrote.
#pragma once
#include <string>

// The whole contents of a file; "" when it cannot be read.
std::string FileText(const std::string& path);
// Creates or replaces the file with exactly these bytes; false when they were not all written.
bool WriteFileText(const std::string& path, const std::string& bytes);
