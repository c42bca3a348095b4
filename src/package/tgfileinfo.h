// Read-only description of one package file: its trailer and its header blocks.
#pragma once
#include <string>

#include "package/package_trailer.h"

class TGFileInfo {
public:
    TGFileInfo() = default;
    // Reads the description of the file at path. A missing file, a foreign file or a damaged
    // package gives an empty or partial description, never an error.
    static TGFileInfo Create(const std::string& path);

    const PackageTrailer& Trailer() const { return trailer_; }
    const std::string& LanguageTable() const { return languageTable_; }
    const std::string& AgentRecord() const { return agentRecord_; }
    const std::string& DownloadRecord() const { return downloadRecord_; }
    bool HasSignature() const { return trailer_.Signature == kPackageSignature; }

    bool ConfirmTempDrive() const { return trailer_.HasOption(kOptConfirmTempDrive); }
    bool ContinuesOnNextVolume() const { return trailer_.HasOption(kOptContinuesOnNextVolume); }
    bool CopyToTempFirst() const { return trailer_.HasOption(kOptCopyToTempFirst); }
    bool ShowActivityBar() const { return trailer_.HasOption(kOptShowActivityBar); }
    bool AgentRunLog() const { return trailer_.HasOption(kOptAgentRunLog); }
    bool DownloadPackage() const { return trailer_.DownloadPackage != 0; }
    bool AskBeforeDownload() const { return trailer_.AskBeforeDownload != 0; }
    bool WriteAgentCopy() const { return trailer_.WriteAgentCopy != 0; }
    bool IsUpdateAgent() const { return trailer_.IsUpdateAgent != 0; }

    // Update-agent record (header block 2).
    std::string UpdateLocation() const;
    std::string UpdateDescriptionName() const;  // file-name part of field 1
    std::string AgentFileName() const;
    std::string IdentityToken(bool descramble) const;
    bool HideSetup() const;
    // The publisher's public key (DER) after the record's last field; empty without one. With a
    // key, every file the agent fetches must carry the publisher's signature.
    std::string PublisherKey() const;

    // Download record (header block 3).
    std::string DownloadURL() const;
    std::string PackageFileName() const;
    bool AlwaysDownload() const;
    std::string DownloadIdentityToken(bool descramble) const;
    std::string PackageSize() const;
    bool TokensMatch(const TGFileInfo& other) const;
    // The key the web launcher checks its package's signature with; empty without one.
    std::string DownloadPublisherKey() const;

    // Texts of the language table in the language chosen for the run, with built-in defaults.
    std::string GetLanguageText(const std::string& key, const std::string& def) const;
    // GetLanguageText with the key's built-in default.
    std::string LanguageTextOrDefault(const std::string& key) const;
    int GetLanguageCharset() const;   // "Charset", 0 when missing or not a number
    int GetLanguageFontSize() const;  // "FontSize", 8 likewise
    std::string GetLanguageFontName() const;  // "FontName", "Tahoma" when missing

private:
    PackageTrailer trailer_;
    std::string languageTable_;
    std::string agentRecord_;
    std::string downloadRecord_;
};
