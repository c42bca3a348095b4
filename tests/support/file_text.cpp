/*
 * Reads and writes whole files for tests through the project's binary file routines; a failed read
 * gives "".
 */
#include "support/file_text.h"

#include "foundation/binary_file.h"

std::string FileText(const std::string& path) {
    std::string text;
    // Cleared on failure, so a failed read never returns partial contents.
    if (!ReadWholeFile(path, text)) text.clear();
    return text;
}

bool WriteFileText(const std::string& path, const std::string& bytes) {
    OutputFile out(path);
    // Close runs only after a successful Write, and a failed Close also makes the result false.
    return out.Write(bytes) && out.Close();
}
