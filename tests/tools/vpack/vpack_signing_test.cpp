// vpack key, sign and verify --key as a publisher uses them, with the openssl tool as the
// independent party on the other side; vpack build --publisher-key and what list shows of it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "commands.h"
#include "foundation/sub_list.h"
#include "package/publisher_key.h"
#include "package/tgfileinfo.h"
#include "support/file_text.h"
#include "support/package_bytes.h"
#include "support/scratch_folder.h"
#include "vpack_run.h"

namespace {

class VpackSigningTest : public testing::Test {
protected:
    // One key pair for the suite: RSA 3072 takes a moment to make.
    static void SetUpTestSuite() {
        // Held by pointer so the folder lives from suite setup to suite teardown; Key() reads from
        // it and so depends on this having run first.
        keys_ = new ScratchFolder;
        // With no --bits the key takes the default size, which the first test checks as 3072 bits;
        // the tests then use publisher.key and publisher.pub written from this one base name.
        Captured made = RunCaptured(RunKey, {"key", "--new", keys_->File("publisher")});
        ASSERT_EQ(made.Code, 0) << made.Err;
        // Covers the --new=NAME spelling and a non-default size; other.pub is a valid key that
        // signed nothing the tests check.
        made = RunCaptured(RunKey, {"key", "--new=" + keys_->File("other"), "--bits=2048"});
        ASSERT_EQ(made.Code, 0) << made.Err;
    }
    static void TearDownTestSuite() { delete keys_; }

    static std::string Key(const char* name) { return keys_->File(name); }
    // Appends a redirection that drops all output and returns the status of std::system, so 0
    // means the command succeeded or, for a pipeline, that its last part did.
    static int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

    static ScratchFolder* keys_;
    ScratchFolder folder_;
};

ScratchFolder* VpackSigningTest::keys_ = nullptr;

}  // namespace

TEST_F(VpackSigningTest, NewKeysAreAPairTheOwnerAloneCanReadAndAreNeverReplaced) {
    struct stat st {};
    ASSERT_EQ(stat(Key("publisher.key").c_str(), &st), 0);
    // Masking with 0777 keeps only the permission bits, dropping the file type bits st_mode also
    // carries, so only owner read and write may be set.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Shell("openssl rsa -check -noout -in " + Key("publisher.key")), 0);
    // The public key openssl derives from the private one is the one written beside it.
    const std::string derived = folder_.File("derived.pub");
    // openssl writes the public half of the private key as PEM, which must be byte for byte the
    // text vpack wrote to publisher.pub.
    ASSERT_EQ(Shell("openssl pkey -pubout -in " + Key("publisher.key") + " -out " + derived), 0);
    EXPECT_EQ(FileText(derived), FileText(Key("publisher.pub")));
    // Through the pipe the status is grep's, 0 only when openssl reports a 3072-bit key, the size
    // key takes without --bits.
    EXPECT_EQ(Shell("openssl rsa -text -noout -in " + Key("publisher.key") + " | grep -q 'Private-Key: (3072 bit'"), 0);

    const std::string before = FileText(Key("publisher.key"));
    // Running --new again on the same name must fail with code 1 and leave the private key text
    // unchanged.
    Captured again = RunCaptured(RunKey, {"key", "--new", Key("publisher")});
    EXPECT_EQ(again.Code, 1);
    EXPECT_NE(again.Err.find("exists already"), std::string::npos) << again.Err;
    EXPECT_EQ(FileText(Key("publisher.key")), before);

    // Each is a usage error with code 2: no --new at all, a 1024-bit size the command refuses, and
    // a stray positional argument.
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"key"}, {"key", "--new=x", "--bits=1024"},
                                                  {"key", "--new=x", "extra"}})
        EXPECT_EQ(RunCaptured(RunKey, wrong).Code, 2);
}

TEST_F(VpackSigningTest, SignaturesVerifyBothWaysWithOpenssl) {
    const std::string file = folder_.Write("setup.exe", std::string(100000, 's') + "end");
    Captured signedByVpack = RunCaptured(RunSign, {"sign", "--key", Key("publisher.key"), file});
    ASSERT_EQ(signedByVpack.Code, 0) << signedByVpack.Err;
    // 3072 bits divided by 8 gives 384 bytes, so the .sig holds the signature with no encoding or
    // header around it.
    EXPECT_EQ(FileText(file + ".sig").size(), 384u) << "RSA 3072: the bare signature, 384 bytes";
    // openssl checks vpack's signature as RSA over the SHA-256 digest; vpack's own verify then
    // accepts the same pair.
    EXPECT_EQ(Shell("openssl dgst -sha256 -verify " + Key("publisher.pub") + " -signature " + file + ".sig " + file), 0);
    EXPECT_EQ(RunCaptured(RunVerify, {"verify", "--key", Key("publisher.pub"), file}).Code, 0);

    const std::string other = folder_.Write("info.txt", "[Update]\nVersionNew=2\n");
    // The other direction: openssl signs with its defaults, and vpack verify, given the key in
    // --key=PATH form, must accept it and print signature ok.
    ASSERT_EQ(Shell("openssl dgst -sha256 -sign " + Key("publisher.key") + " -out " + other + ".sig " + other), 0);
    Captured verified = RunCaptured(RunVerify, {"verify", "--key=" + Key("publisher.pub"), other});
    EXPECT_EQ(verified.Code, 0) << verified.Err;
    EXPECT_NE(verified.Out.find("signature ok"), std::string::npos);
}

TEST_F(VpackSigningTest, VerifyRefusesWhatTheKeyDidNotSign) {
    const std::string file = folder_.Write("setup.exe", "version 2\n");
    const std::string another = folder_.Write("another.exe", "version 3\n");
    // sign takes several files at once and writes a .sig beside each; the second signature becomes
    // a valid one for the wrong file.
    ASSERT_EQ(RunCaptured(RunSign, {"sign", "--key", Key("publisher.key"), file, another}).Code, 0);
    const std::string signature = FileText(file + ".sig");
    const struct {
        const char* what;
        std::string contents, signature, key;
        const char* errorPart;
    } cases[] = {
        {"one byte changed", "version 3\n", signature, Key("publisher.pub"), "does not match"},
        {"the signature of another file", "version 2\n", FileText(another + ".sig"), Key("publisher.pub"), "does not match"},
        {"another key", "version 2\n", signature, Key("other.pub"), "does not match"},
        {"the private key given", "version 2\n", signature, Key("publisher.key"), "PUBLIC KEY"},
    };
    // Each case rewrites the same file and its .sig before verifying, so no case depends on what
    // the one before left; all must fail with code 1 and the given error text.
    for (const auto& c : cases) {
        WriteFileText(file, c.contents);
        WriteFileText(file + ".sig", c.signature);
        Captured verified = RunCaptured(RunVerify, {"verify", "--key", c.key, file});
        EXPECT_EQ(verified.Code, 1) << c.what;
        EXPECT_NE(verified.Err.find(c.errorPart), std::string::npos) << c.what << ": " << verified.Err;
    }
    // With the .sig gone, verify still exits 1 but reports the missing signature rather than a
    // mismatch.
    std::remove((file + ".sig").c_str());
    Captured missing = RunCaptured(RunVerify, {"verify", "--key", Key("publisher.pub"), file});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_NE(missing.Err.find("no signature"), std::string::npos) << missing.Err;
}

TEST_F(VpackSigningTest, SignWarnsAboutAKeyOthersCanReadAndReportsEachFileItCannotSign) {
    const std::string shared = folder_.File("shared.key");
    // A copy of the private key with mode 644, readable by group and others, which sign warns
    // about but still uses.
    ASSERT_EQ(Shell("cp " + Key("publisher.key") + " " + shared + " && chmod 644 " + shared), 0);
    const std::string file = folder_.Write("a.txt", "a");
    // One readable and one missing file: the missing one is reported and makes the code 1, while
    // a.txt is signed regardless.
    Captured made = RunCaptured(RunSign, {"sign", "--key", shared, file, folder_.File("missing.txt")});
    EXPECT_EQ(made.Code, 1) << "one file could not be signed";
    EXPECT_NE(made.Err.find("can be read by others"), std::string::npos) << made.Err;
    EXPECT_NE(made.Err.find("cannot read"), std::string::npos) << made.Err;
    EXPECT_EQ(FileText(file + ".sig").size(), 384u) << "the other file is signed all the same";
    // A public key given to sign fails with code 1; leaving out --key entirely is a usage error
    // with code 2.
    EXPECT_EQ(RunCaptured(RunSign, {"sign", "--key", Key("publisher.pub"), file}).Code, 1) << "a public key cannot sign";
    EXPECT_EQ(RunCaptured(RunSign, {"sign", file}).Code, 2);
}

TEST_F(VpackSigningTest, BuildCarriesThePublicKeyAfterTheRecordsLastFieldAndListShowsIt) {
    const std::string stub = folder_.Write("launcher.exe", StubImage(2048));
    const std::string engine = folder_.Write("Engine.exe", "engine");
    std::string der, error;
    // The DER bytes of the public key are what the records must carry and what KeyFingerprint is
    // computed from.
    ASSERT_TRUE(ReadPublicKeyFile(Key("publisher.pub"), der, error)) << error;

    // An agent package without a download record, and a web launcher with its package file.
    Captured agent = RunCaptured(RunBuild, {"build", "-s", stub, "-o", folder_.File("agent.exe"), "--update-agent",
                                            "--update-location=http://example.com/upd", "--identity-token=T1",
                                            "--publisher-key=" + Key("publisher.pub"), engine});
    ASSERT_EQ(agent.Code, 0) << agent.Err;
    EXPECT_NE(agent.Out.find(KeyFingerprint(der)), std::string::npos) << agent.Out;
    TGFileInfo agentInfo = TGFileInfo::Create(folder_.File("agent.exe"));
    EXPECT_EQ(agentInfo.PublisherKey(), der);
    EXPECT_EQ(agentInfo.IdentityToken(true), "T1") << "the first five fields are where they were";
    // With the key the agent record has six fields, against five for the build without it below,
    // so the key is added as the sixth.
    EXPECT_EQ(SUB::ItemCount(agentInfo.AgentRecord()), 6);
    EXPECT_EQ(agentInfo.DownloadRecord(), "") << "no download record is made for the key alone";

    Captured web = RunCaptured(RunBuild, {"build", "-s", stub, "-o", folder_.File("web.exe"), "--web=http://example.com",
                                          "--package-file=product.bin", "--publisher-key", Key("publisher.pub"), engine});
    ASSERT_EQ(web.Code, 0) << web.Err;
    // Both the web launcher and the package file for upload carry the same DER key in their
    // download record and their agent record.
    for (const char* name : {"web.exe", "product.bin"}) {
        TGFileInfo info = TGFileInfo::Create(folder_.File(name));
        EXPECT_EQ(info.DownloadPublisherKey(), der) << name;
        EXPECT_EQ(info.PublisherKey(), der) << name;
        EXPECT_EQ(info.DownloadURL(), "http://example.com") << name;
    }
    Captured listed = RunCaptured(RunList, {"list", folder_.File("web.exe")});
    ASSERT_EQ(listed.Code, 0) << listed.Err;
    // The fingerprint must appear twice; the second search starts one past the first hit, so it
    // can only find a later occurrence.
    size_t first = listed.Out.find("publisher key          " + KeyFingerprint(der));
    ASSERT_NE(first, std::string::npos) << listed.Out;
    EXPECT_NE(listed.Out.find("publisher key          " + KeyFingerprint(der), first + 1), std::string::npos)
        << "shown for both records";

    // Without the option nothing is added; with a wrong file nothing is written.
    ASSERT_EQ(RunCaptured(RunBuild, {"build", "-s", stub, "-o", folder_.File("plain.exe"), "--update-agent",
                                     "--update-location=http://example.com/upd", engine}).Code, 0);
    // Without --publisher-key the agent record keeps five fields and list shows the key as none.
    EXPECT_EQ(SUB::ItemCount(TGFileInfo::Create(folder_.File("plain.exe")).AgentRecord()), 5);
    EXPECT_NE(RunCaptured(RunList, {"list", folder_.File("plain.exe")}).Out.find("publisher key          (none"),
              std::string::npos);
    // A private key given as the publisher key is refused with code 1 and an error naming PUBLIC
    // KEY, and the output file holds no text afterwards.
    Captured wrong = RunCaptured(RunBuild, {"build", "-s", stub, "-o", folder_.File("wrong.exe"),
                                            "--publisher-key=" + Key("publisher.key"), engine});
    EXPECT_EQ(wrong.Code, 1);
    EXPECT_NE(wrong.Err.find("PUBLIC KEY"), std::string::npos) << wrong.Err;
    EXPECT_EQ(FileText(folder_.File("wrong.exe")), "");
}

// Each case must fail before a setup is written: a password file without --sign-with and
// --sign-with without a stub are usage errors, code 2, while an unreadable certificate file gives
// code 1.
TEST_F(VpackSigningTest, AuthenticodeOptionsNeedAProgramAndTheirCertificate) {
    const std::string stub = folder_.Write("launcher.exe", StubImage(2048));
    const std::string file = folder_.Write("a.txt", "a");
    const struct {
        std::vector<std::string> options;
        int code;
        const char* errorPart;
    } cases[] = {
        {{"--sign-password-file=pw.txt"}, 2, "needs --sign-with"},
        {{"--sign-with=cert.p12"}, 2, "needs --stub"},
        {{"-s", stub, "--sign-with=" + folder_.File("missing.p12")}, 1, "cannot read the certificate file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"build", "-o", folder_.File("setup.exe")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(file);
        Captured built = RunCaptured(RunBuild, args);
        EXPECT_EQ(built.Code, c.code) << c.errorPart;
        EXPECT_NE(built.Err.find(c.errorPart), std::string::npos) << built.Err;
        EXPECT_EQ(FileText(folder_.File("setup.exe")), "") << "no setup is left unsigned";
    }
}
