#include "authenticode.h"

bool SignWithAuthenticode(const std::string& program, const std::string&, const std::string&, std::string& error) {
    // Windows has its own signing tool for its own programs; vpack.exe does not take its place.
    error = "vpack.exe does not sign " + program + ": sign it with signtool, or build with the native vpack";
    return false;
}
