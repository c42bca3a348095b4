/*
 * Turns a package's trailer and header blocks into one-line texts. DescribePackage prefixes each
 * DescribeTrailer field with "Trailer". Only when the package carries its signature does it add
 * the language table's section names, the agent record and the download record. Those three pass
 * through Printable, so control bytes cannot split a line.
 */
#include "package/package_description.h"

#include "foundation/sub_list.h"
#include "foundation/text_utils.h"
#include "package/tgfileinfo.h"

std::string HexNumber(uint32_t value) {
    return "0x" + HexText(value, 8);
}

std::string OptionNames(uint8_t options) {
    // Bits 0 to 4 take these names in order, and any higher set bit prints as "bit" and its
    // number: options 0x21 gives "ConfirmTempDrive bit5".
    static const char* const kNames[] = {"ConfirmTempDrive", "ContinuesOnNextVolume", "CopyToTempFirst",
                                         "ShowActivityBar", "AgentRunLog"};
    std::string text;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(options & (1 << bit))) continue;
        if (!text.empty()) text += ' ';
        text += bit < 5 ? kNames[bit] : "bit" + IntText(bit);
    }
    return text.empty() ? "-" : text;
}

std::vector<std::string> DescribeTrailer(const PackageTrailer& t) {
    std::string space;
    // The SpaceRequired entries are joined by single blanks, with no blank before the first.
    for (int i = 0; i < kSpaceRequiredCount; ++i) space += (i ? " " : "") + IntText(t.SpaceRequired[i]);
    return {
        "FormatByte=" + IntText(t.FormatByte),
        "HeaderBlockCount=" + IntText(t.HeaderBlockCount),
        "PackageStart=" + IntText(t.PackageStart),
        "FileCount=" + IntText(t.FileCount),
        "Signature=" + HexNumber(t.Signature),
        "StoredChecksum=" + HexNumber(t.StoredChecksum),
        "SpaceRequired=" + space,
        "Options=" + IntText(t.Options) + " (" + OptionNames(t.Options) + ")",
        "DownloadPackage=" + IntText(t.DownloadPackage),
        "AskBeforeDownload=" + IntText(t.AskBeforeDownload),
        "WriteAgentCopy=" + IntText(t.WriteAgentCopy),
        "IsUpdateAgent=" + IntText(t.IsUpdateAgent),
        "TrailerLength=" + IntText(t.TrailerLength),
    };
}

std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // Only bytes 0 to 31 and 127 are escaped, so a tab becomes \x09, while bytes of 128 and
        // above pass through unchanged.
        if (c >= 32 && c != 127) {
            out += static_cast<char>(c);
        } else {
            out += "\\x" + HexText(c, 2);
        }
    }
    return out;
}

std::vector<std::string> DescribePackage(const TGFileInfo& info) {
    std::vector<std::string> lines;
    for (const std::string& field : DescribeTrailer(info.Trailer())) lines.push_back("Trailer " + field);
    // Without the signature the header blocks are not described, so the result holds only the
    // trailer lines.
    if (!info.HasSignature()) {
        lines.push_back("No package signature");
        return lines;
    }
    const std::string& table = info.LanguageTable();
    std::string languages;
    for (int i = 0; i < SUB::ItemCount(table); ++i)
        languages += (i ? "," : "") + SUB::Item(SUB::Item(table, i, ""), 0, "");
    lines.push_back("LanguageTable sections=" + IntText(SUB::ItemCount(table)) + " (" + Printable(languages) + ")");
    lines.push_back("AgentRecord=" + Printable(info.AgentRecord()));
    lines.push_back("DownloadRecord=" + Printable(info.DownloadRecord()));
    return lines;
}

