/*
 * Reads a package file's trailer and, when it carries a signature, the framed header blocks that
 * start at PackageStart: the language table, the agent record and, if the trailer counts three or
 * more blocks, the download record. Each accessor then picks one field of a record by a fixed
 * index, and language lookups fall back to given or built-in defaults.
 */
#include "package/tgfileinfo.h"

#include "package/publisher_key.h"

#include <algorithm>

#include "foundation/binary_file.h"
#include "foundation/path_utils.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "lang/language_defaults.h"
#include "lang/language_table.h"
#include "package/identity_token.h"
#include "package/package_file.h"

namespace {

// Agent record fields.
constexpr int kUpdateLocation = 0;
constexpr int kUpdateDescription = 1;
constexpr int kAgentFile = 2;
constexpr int kIdentityToken = 3;
constexpr int kHideFlag = 4;
// Download record fields.
constexpr int kDownloadUrl = 0;
constexpr int kPackageFile = 1;
constexpr int kAlwaysDownload = 2;
constexpr int kDownloadToken = 3;
constexpr int kPackageSize = 4;

// Reads one framed header block at `position` and moves past it. The text never holds more
// than the file does; a block cut short by the end of the file keeps what is there and
// stops further reading.
bool ReadHeaderBlock(InputFile& file, int64_t& position, std::string& text) {
    // A block is a 32-bit length followed by that many bytes; a length that cannot be read moves
    // position to the end, so later blocks read nothing.
    uint32_t length = 0;
    if (!file.ReadU32At(position, length)) {
        position = file.Size();
        return false;
    }
    int64_t available = std::max<int64_t>(0, file.Size() - (position + 4));
    int64_t take = std::min<int64_t>(length, available);
    text.resize(static_cast<size_t>(take));
    // Shrinks the text to what ReadAt delivered, in case the read comes up short.
    if (take > 0) text.resize(file.ReadAt(position + 4, text.data(), text.size()));
    position += 4 + static_cast<int64_t>(length);
    // With a file of 100 bytes, position 90 and length 20, only 6 bytes remain: text gets 6,
    // position would be 114 but is set to 100, and false is returned.
    if (take < static_cast<int64_t>(length)) {
        position = file.Size();
        return false;
    }
    return true;
}

std::string TokenField(const std::string& record, int field, bool descramble) {
    std::string token = SUB::Item(record, field, "");
    return descramble ? DescrambleToken(token) : token;
}

}  // namespace

TGFileInfo TGFileInfo::Create(const std::string& path) {
    TGFileInfo info;
    InputFile file(path);
    if (!file.IsOpen()) return info;
    ReadTrailer(file, info.trailer_);
    // Without a signature the records stay empty.
    if (!info.HasSignature()) return info;

    int64_t position = info.trailer_.PackageStart;
    // The agent record is read only after a complete language table, and the download record only
    // after both.
    bool ok = ReadHeaderBlock(file, position, info.languageTable_) &&
              ReadHeaderBlock(file, position, info.agentRecord_);
    if (ok && info.trailer_.HeaderBlockCount >= 3) ReadHeaderBlock(file, position, info.downloadRecord_);
    // PackageStart moves past the blocks read, or to the file's end after a cut block, clamped to
    // 32 bits.
    info.trailer_.PackageStart = static_cast<uint32_t>(std::min<int64_t>(position, UINT32_MAX));
    return info;
}

std::string TGFileInfo::UpdateLocation() const {
    return SUB::Item(agentRecord_, kUpdateLocation, "");
}

std::string TGFileInfo::UpdateDescriptionName() const {
    return FileNameOf(SUB::Item(agentRecord_, kUpdateDescription, ""));
}

std::string TGFileInfo::AgentFileName() const {
    return SUB::Item(agentRecord_, kAgentFile, "");
}

std::string TGFileInfo::IdentityToken(bool descramble) const {
    return TokenField(agentRecord_, kIdentityToken, descramble);
}

bool TGFileInfo::HideSetup() const {
    // Only the exact text "1" counts as set; any other value, or a missing one, gives false.
    return SUB::Item(agentRecord_, kHideFlag, "") == "1";
}

std::string TGFileInfo::DownloadURL() const {
    return SUB::Item(downloadRecord_, kDownloadUrl, "");
}

std::string TGFileInfo::PackageFileName() const {
    return SUB::Item(downloadRecord_, kPackageFile, "");
}

bool TGFileInfo::AlwaysDownload() const {
    return SUB::Item(downloadRecord_, kAlwaysDownload, "") == "1";
}

std::string TGFileInfo::DownloadIdentityToken(bool descramble) const {
    return TokenField(downloadRecord_, kDownloadToken, descramble);
}

std::string TGFileInfo::PackageSize() const {
    return SUB::Item(downloadRecord_, kPackageSize, "");
}

std::string TGFileInfo::PublisherKey() const {
    return PublisherKeyFromField(SUB::Item(agentRecord_, kPublisherKeyField, ""));
}

std::string TGFileInfo::DownloadPublisherKey() const {
    return PublisherKeyFromField(SUB::Item(downloadRecord_, kPublisherKeyField, ""));
}

bool TGFileInfo::TokensMatch(const TGFileInfo& other) const {
    // Compares only the download tokens, both descrambled, so two files match when they carry the
    // same token for their download.
    return DownloadIdentityToken(true) == other.DownloadIdentityToken(true);
}

std::string TGFileInfo::GetLanguageText(const std::string& key, const std::string& def) const {
    return LanguageText(languageTable_, key, def);
}

std::string TGFileInfo::LanguageTextOrDefault(const std::string& key) const {
    // The built-in text for the key is the default used when the package's table lacks it.
    return GetLanguageText(key, BuiltInLanguageText(key));
}

int TGFileInfo::GetLanguageCharset() const {
    // The default is passed both as the lookup text and to ParseInt.
    return ParseInt(GetLanguageText("Charset", "0"), 0);
}

int TGFileInfo::GetLanguageFontSize() const {
    return ParseInt(GetLanguageText("FontSize", "8"), 8);
}

std::string TGFileInfo::GetLanguageFontName() const {
    return GetLanguageText("FontName", "Tahoma");
}
