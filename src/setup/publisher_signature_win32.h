// The publisher's signature of a fetched file, fetched from where the file came from: NAME.sig
// beside NAME in the same folder, or at the same URL with ".sig" added. A file is used only when
// the signature verifies with the key its launcher's package carries.
#pragma once
#include <string>

// Where a file came from.
struct FetchedFrom {
    std::string Source;   // the file's path in a folder, or its URL
    bool OverHttp = false;
};

// Whether the file, held at localPath (or in memory in data when localPath is empty), carries
// the publisher's signature; why says what failed (no signature, one that does not match).
bool PublisherSigned(const std::string& publicKeyDer, const FetchedFrom& from, const std::string& localPath,
                     const std::string& data, std::string& why);
