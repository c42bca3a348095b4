// Signed updates end to end: an agent whose package carries the publisher's public key uses a
// fetched description, setup or information file only with a valid NAME.sig beside it. The
// publication is signed with vpack.exe; the keys are the test keys made with openssl.
#include <functional>

#include "foundation/binary_file.h"
#include "foundation/text_utils.h"
#include "support/signature_fixtures.h"
#include "update_agent_fixture.h"

namespace {

class SignedUpdateTest : public UpdateAgentTest {
protected:
    void SetUp() override {
        UpdateAgentTest::SetUp();
        ASSERT_TRUE(PemBlock(kTestPublicKey, "PUBLIC KEY", publisherKey));
        privateKey = keys.File("publisher.key");
        ASSERT_TRUE(WriteFileText(privateKey, kTestPrivateKeyPkcs1));
    }
    std::string Published(const std::string& name) const { return servers.WebRoot + publication + "\\" + name; }
    // A check the user asks for: no offer or install question, any refusal shown in a box.
    void RequestCheck() {
        DeleteFileA(product.File("X_agent.log").c_str());
        StartAgent("/TEST=2");
        EXPECT_EQ(Answer("&Yes"), "Confirm: Look for a new Sampleon the Internet?");
    }

    TestFolder keys;
    std::string privateKey;
};

}  // namespace

TEST_F(SignedUpdateTest, ASignedSetupInstalls) {
    Install("ProbeSecondsInterval=-1\r\n");
    Publish({});
    Sign(privateKey, {"upd.info", "setup2.exe"});
    RequestCheck();
    EXPECT_EQ(Answer("&OK"), "Attention: Sample is updated.") << "the user who asked hears how it ended";
    ASSERT_TRUE(WaitUntil([&] { return Logged("PerformAutoUpdate() - END    Result=TRUE"); }, 40000)) << RunLog();
    EXPECT_TRUE(EngineRan());
    EXPECT_EQ(FileText(product.File("v2.txt")), "version 2");
    EXPECT_EQ(Setting("OriginalSetup", "VersionOriginal"), "2");
    EXPECT_FALSE(Logged("Signature check failed"));
    ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) == nullptr; }, 20000));
    StopAgent();
}

// Each way a setup can fail its signature: the file is deleted, the identity box shown, nothing
// run and nothing recorded.
TEST_F(SignedUpdateTest, SetupsWithoutTheirSignatureAreRefusedAndNeverRun) {
    const std::string otherKeyName = keys.File("other");
    ASSERT_EQ(RunAndCapture(VPACK_EXE, "key --new \"" + otherKeyName + "\" --bits=2048").ExitCode, 0u);
    const struct {
        const char* name;
        std::function<void()> spoil;  // after the publication was signed
    } cases[] = {
        // A letter of the DOS stub's message: the setup would run all the same.
        {"one byte changed", [&] { ASSERT_TRUE(PatchFile(Published("setup2.exe"), 0x50, "X", 1)); }},
        {"no signature", [&] { ASSERT_TRUE(DeleteFileA(Published("setup2.exe.sig").c_str())); }},
        {"signed with another key", [&] { Sign(otherKeyName + ".key", {"setup2.exe"}); }},
        {"the signature of another file",
         [&] { ASSERT_TRUE(CopyFileA(Published("upd.info.sig").c_str(), Published("setup2.exe.sig").c_str(), FALSE)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Install("ProbeSecondsInterval=-1\r\n");
        Publish({});
        Sign(privateKey, {"upd.info", "setup2.exe"});
        c.spoil();
        RequestCheck();
        EXPECT_EQ(Answer("&OK"), "Error: ERROR\r\n\r\nBad Secret Token!\r\n");
        ASSERT_TRUE(WaitUntil([&] { return Logged("PerformAutoUpdate() - END    Result=FALSE"); })) << RunLog();
        EXPECT_TRUE(Logged("Signature check failed: setup2.exe")) << RunLog();
        EXPECT_FALSE(Logged("Signature check failed: upd.info"));
        EXPECT_FALSE(FileExists(product.File("setup2.exe"))) << "the refused setup is deleted";
        EXPECT_FALSE(EngineRan()) << "the engine never starts";
        EXPECT_EQ(Setting("OriginalSetup", "VersionOriginal"), "1");
        ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) == nullptr; }, 20000));
    }
}

// A description changed after it was signed (a higher version, another program to shut down)
// is refused before any of its values is used: not stored, no setup fetched, nothing offered.
TEST_F(SignedUpdateTest, ATamperedDescriptionIsRefusedBeforeItIsUsed) {
    Install("ProbeSecondsInterval=-1\r\n");
    Publish({});
    Sign(privateKey, {"upd.info", "setup2.exe"});
    std::string description = FileText(Published("upd.info"));
    description = ReplaceAll(description, "VersionNew=2", "VersionNew=3");
    description = ReplaceAll(description, "<InstallDir>SampleApp.exe", "<InstallDir>Other.exe");
    ASSERT_TRUE(WriteFileText(Published("upd.info"), description));
    RequestCheck();
    const std::string box = Answer("&OK");
    EXPECT_NE(box.find("Bad Secret Token!"), std::string::npos) << box;
    ASSERT_TRUE(WaitUntil([&] { return Logged("Signature check failed: upd.info"); })) << RunLog();
    ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) == nullptr; }, 20000)) << RunLog();
    EXPECT_FALSE(FileExists(product.File("upd.info"))) << "nothing of it is stored";
    EXPECT_FALSE(Logged("Download START: " + Location() + "/setup2.exe"));
    EXPECT_TRUE(Logged("GetOkToPerformAU = 0 - Error downloading .INFO file")) << RunLog();
    EXPECT_EQ(Setting("OriginalSetup", "VersionOriginal"), "1");
    EXPECT_EQ(Setting("OriginalSetup", "Stamp"), "");
}

// The information file of a signed description needs its own signature.
TEST_F(SignedUpdateTest, AnUnsignedInformationFileIsNotShown) {
    for (const bool signedFile : {false, true}) {
        SCOPED_TRACE(signedFile ? "signed" : "unsigned");
        Install("ProbeSecondsInterval=-1\r\n");
        const std::string body = "x|" + ScrambleToken(kToken) + "|a|b|Hello";
        ASSERT_TRUE(WriteFileText(Published("info.txt"), body));
        ASSERT_TRUE(WriteFileText(Published("upd.info"),
                                  "[NewSetup]\r\nVersionNew=2\r\nStamp=7\r\nDownloadURL_UPDATE=" + Location() +
                                      "\r\n[General]\r\nAutoInform=1\r\n[AutoInform]\r\nNameOfInformFile=info.txt\r\n"
                                      "SizeOfInformFile=" + std::to_string(body.size()) + "\r\n"));
        Sign(privateKey, signedFile ? std::vector<std::string>{"upd.info", "info.txt"} : std::vector<std::string>{"upd.info"});
        DeleteFileA(product.File("X_agent.log").c_str());
        StartAgent("/TEST=1");
        if (signedFile) {
            HWND dialog = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (dialog = FindWindowA("VRichEditBox", nullptr)) != nullptr; }, 30000));
            PostMessageA(dialog, WM_CLOSE, 0, 0);
        } else {
            EXPECT_EQ(Answer("&OK"), "Error: ERROR\r\n\r\nBad Secret Token!\r\n");
        }
        ASSERT_TRUE(WaitUntil([&] { return Logged("PerformAutoInform() - END "); }, 30000)) << RunLog();
        EXPECT_EQ(Logged("Signature check failed: info.txt"), !signedFile) << RunLog();
        EXPECT_EQ(FileExists(product.File("info.txt")), signedFile);
        EXPECT_EQ(Setting("OriginalSetup", "VersionOriginal"), signedFile ? "2" : "1");
        ASSERT_TRUE(WaitUntil([] { return FindWindowA(kCopyClass, nullptr) == nullptr; }, 20000));
        DeleteFileA(product.File("info.txt").c_str());
        DeleteFileA(Published("info.txt.sig").c_str());
    }
}
