/*
 * Checks how an update fetch tells whether a downloaded file belongs to this product.
 * ReadInformationFile takes the token from between the first two bars and the body from after the
 * fourth, and reads a scrambled text the same way as a plain one. FetchedIdentityMatches compares
 * the token of a fetched setup or information file, chosen by kind, with the token of the running
 * product's own setup, read through TGFileInfo.
 */
#include "update/fetched_identity.h"

#include <gtest/gtest.h>

#include "foundation/scramble_text.h"
#include "package/identity_token.h"
#include "package/package_writer.h"
#include "package/tgfileinfo.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace {

std::string AgentRecord(const std::string& token) {
    // The scrambled token follows the agent's file name in the bar-separated agent record.
    return "|http://example.com/up|product.info|agent.exe|" + ScrambleToken(token) + "||";
}

// A setup package (no stub) with one file and the token in its update-agent record.
std::string WriteSetup(const ScratchFolder& folder, const std::string& name, const std::string& token) {
    PackageLayout layout;
    layout.AgentRecord = AgentRecord(token);
    layout.Files = {{"readme.txt", "", "text", 0, false, ""}};
    const std::string path = folder.File(name);
    EXPECT_EQ(WritePackage(layout, path), "");
    return path;
}

}  // namespace

TEST(InformationFile, TokenAndBodyByTheirBars) {
    const std::string token = ScrambleToken("PRODUCT-1");
    const struct {
        std::string content;
        std::string token, body;
    } cases[] = {
        {"|" + token + "|a|b|Hello", "PRODUCT-1", "Hello"},
        {"ignored|" + token + "|x|y|Line <B>1</B> | line 2", "PRODUCT-1", "Line <B>1</B> | line 2"},
        {"|" + token + "|a|b|", "PRODUCT-1", ""},  // the fourth bar last: no body
        {"|" + token + "|a|b", "PRODUCT-1", ""},
        {"no bars at all", "", ""},
    };
    for (const auto& c : cases) {
        const InformationFile file = ReadInformationFile(c.content);
        EXPECT_EQ(file.Token, c.token) << c.content;
        EXPECT_EQ(file.Body, c.body) << c.content;
        // Stored scrambled, it reads the same.
        const InformationFile scrambled = ReadInformationFile(ScrambleText(c.content, true, false));
        EXPECT_EQ(scrambled.Token, c.token) << c.content;
        EXPECT_EQ(scrambled.Body, c.body) << c.content;
    }
}

TEST(FetchedIdentity, SetupsAndInformationFilesOfThisProductOnly) {
    ScratchFolder folder;
    const TGFileInfo own = TGFileInfo::Create(WriteSetup(folder, "own.exe", "PRODUCT-1"));
    // The own setup's token is read back unscrambled, the form each fetched file is compared
    // against.
    ASSERT_EQ(own.IdentityToken(true), "PRODUCT-1");
    const std::string token = ScrambleToken("PRODUCT-1");
    const struct {
        std::string path;
        int kind;
        bool matches;
    } cases[] = {
        {WriteSetup(folder, "new.exe", "PRODUCT-1"), kFetchSetup, true},
        {WriteSetup(folder, "other.exe", "PRODUCT-2"), kFetchSetup, false},
        {WriteSetup(folder, "lower.exe", "product-1"), kFetchSetup, false},  // letter case counts
        {folder.Write("page.exe", "<html><title>404</title></html>"), kFetchSetup, false},
        {folder.Write("info.txt", "|" + token + "|a|b|Hello"), kFetchInformation, true},
        {folder.Write("info2.txt", ScrambleText("|" + token + "|a|b|Hello", true, false)), kFetchInformation, true},
        {folder.Write("other.txt", "|" + ScrambleToken("PRODUCT-2") + "|a|b|Hello"), kFetchInformation, false},
        {folder.Write("bare.txt", "Hello"), kFetchInformation, false},
        {folder.Write("huge.txt", "|" + token + "|a|b|" + std::string(kMaxInformationFileBytes, 'x')),
         kFetchInformation, false},
        {folder.File("missing.txt"), kFetchInformation, false},
        // The description is no file with an identity of its own.
        {folder.Write("desc.txt", "|" + token + "|a|b|"), kFetchDescription, false},
    };
    // A match needs a setup or information file whose token equals the own token exactly, letter
    // case included.
    for (const auto& c : cases) EXPECT_EQ(FetchedIdentityMatches(own, c.path, c.kind), c.matches) << c.path;
}
