#include "update/fetched_identity.h"

#include "foundation/binary_file.h"
#include "foundation/scramble_text.h"
#include "foundation/text_utils.h"
#include "package/identity_token.h"
#include "package/tgfileinfo.h"

namespace {

// The text after the n-th "|" (1-based) up to the next one, or to the end for the last field.
std::string FieldAfterBar(const std::string& text, int bar, bool toEnd) {
    size_t at = 0;
    for (int i = 0; i < bar; ++i) {
        at = text.find('|', at);
        if (at == std::string::npos) return std::string();
        ++at;
    }
    if (toEnd) return text.substr(at);
    const size_t end = text.find('|', at);
    return end == std::string::npos ? text.substr(at) : text.substr(at, end - at);
}

}  // namespace

InformationFile ReadInformationFile(const std::string& content) {
    const std::string readable = StartsWith(kScrambledMarker, content) ? ScrambleText(content, false, false) : content;
    InformationFile file;
    // A token field without its closing "|" still counts as a field; the body needs all four.
    const std::string token = FieldAfterBar(readable, 1, false);
    file.Token = token.empty() ? std::string() : DescrambleToken(token);
    file.Body = FieldAfterBar(readable, 4, true);
    return file;
}

bool FetchedIdentityMatches(const TGFileInfo& own, const std::string& fetchedPath, int kind) {
    const std::string ownToken = own.IdentityToken(true);
    std::string fetchedToken;
    if (kind == kFetchSetup) {
        fetchedToken = TGFileInfo::Create(fetchedPath).IdentityToken(true);
    } else if (kind == kFetchInformation) {
        InputFile file(fetchedPath);
        if (!file.IsOpen() || file.Size() > kMaxInformationFileBytes) return false;
        std::string content(static_cast<size_t>(file.Size()), '\0');
        content.resize(file.ReadAt(0, content.data(), content.size()));
        fetchedToken = ReadInformationFile(content).Token;
    } else {
        return false;
    }
    // An empty token on both sides is no identity.
    return !ownToken.empty() && fetchedToken == ownToken;
}
