// Whether a fetched file belongs to this product: its identity token against the running
// package's. A new setup carries the token in its package; an information file in its text.
#pragma once
#include <cstdint>
#include <string>

class TGFileInfo;

// The fetch kinds of the agent.
enum FetchKind { kFetchDescription = 1, kFetchSetup = 2, kFetchInformation = 3 };

// An information file read: its token (decoded) and its message body.
struct InformationFile {
    std::string Token;
    std::string Body;
};

// Larger information files are refused: the body is a short message, and the whole file is read.
inline constexpr int64_t kMaxInformationFileBytes = 1 << 20;

// The readable content ("Scrambled=01" and what follows unscrambled first): anything up to the
// first "|", the token, two ignored fields, then after the fourth "|" the body to the end.
// Every missing "|" leaves what follows it empty.
InformationFile ReadInformationFile(const std::string& content);

// The identity check of a fetched file: kind 2 reads it as a launcher with a package, kind 3
// as an information file (refused above kMaxInformationFileBytes); any other kind fails. The
// decoded tokens must be equal as they are (letter case counts) and not empty.
bool FetchedIdentityMatches(const TGFileInfo& own, const std::string& fetchedPath, int kind);
