// SHA-256 (FIPS 180-4), for key fingerprints.
#pragma once
#include <string>

// The 32-byte digest of the bytes.
std::string Sha256(const std::string& bytes);
