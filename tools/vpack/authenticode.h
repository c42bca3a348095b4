// An Authenticode signature of a program vpack wrote, made by osslsigncode (a program Debian
// ships that signs Windows programs on any system). The signature goes after the package, which
// the launcher still finds through its end marker.
#pragma once
#include <string>

// Signs the program in place with the certificate and key of the PKCS #12 file; passwordFile
// (may be empty) holds its password. On failure the program is left as it was and error says
// why.
bool SignWithAuthenticode(const std::string& program, const std::string& pkcs12, const std::string& passwordFile,
                          std::string& error);
