// vpack build --volume-size as a publisher uses it, and list, verify and extract on the set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "commands.h"
#include "package/package_report.h"
#include "package/tgfileinfo.h"
#include "support/file_text.h"
#include "support/package_bytes.h"
#include "support/scratch_folder.h"
#include "vpack_run.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder_ holding a 2048-byte stub image, a 100000-byte Engine.exe and a
// short readme.txt, the inputs every build here packs.
class VpackVolumesTest : public testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the Engine.exe bytes the same on every run while still varying from
        // byte to byte.
        std::mt19937 generator(5);
        engineBytes_.resize(100000);
        for (char& c : engineBytes_) c = static_cast<char>(generator());
        stub_ = folder_.Write("launcher.exe", StubImage(2048));
        engine_ = folder_.Write("Engine.exe", engineBytes_);
        readme_ = folder_.Write("readme.txt", "Read me.\n");
    }
    // The volume files next to `first`, in the order of their names.
    std::vector<std::string> VolumesOf(const std::string& name) const {
        std::vector<std::string> names;
        // rfind from position 0 only tests whether the file name begins with name, so setup.exe,
        // setup.exe.002 and the like match, as would any other file with that prefix.
        for (const auto& entry : fs::directory_iterator(fs::path(folder_.File(name)).parent_path()))
            if (entry.path().filename().string().rfind(name, 0) == 0) names.push_back(entry.path().filename().string());
        // Sorting puts setup.exe before setup.exe.002 before setup.exe.003, since a name that is a
        // prefix of another sorts first.
        std::sort(names.begin(), names.end());
        return names;
    }
    ScratchFolder folder_;
    std::string engineBytes_, stub_, engine_, readme_;
};

}  // namespace

TEST_F(VpackVolumesTest, BuildsASetThatListVerifyAndExtractFollow) {
    std::string setup = folder_.File("setup.exe");
    Captured build = RunCaptured(RunBuild, {"build", "-s", stub_, "-o", setup, "--run=Engine.exe", "--volume-size=40K",
                                            engine_, readme_});
    ASSERT_EQ(build.Code, kExitOk) << build.Err;
    // In this layout the first volume keeps the output name and the others get .002 and .003;
    // there is no .001.
    EXPECT_EQ(VolumesOf("setup.exe"), (std::vector<std::string>{"setup.exe", "setup.exe.002", "setup.exe.003"}));
    // 40K means 40 times 1024, 40960 bytes, which no volume may exceed.
    for (const std::string& name : VolumesOf("setup.exe")) EXPECT_LE(fs::file_size(folder_.File(name)), 40960u) << name;
    // Two input files give four records, as the 100000-byte Engine.exe is split where volumes end.
    EXPECT_NE(build.Out.find("2 files packed in 4 records, 3 volume(s)"), std::string::npos) << build.Out;
    EXPECT_NE(build.Out.find("setup.exe.003 ("), std::string::npos) << build.Out;

    Captured list = RunCaptured(RunList, {"list", setup});
    EXPECT_EQ(list.Code, kExitOk) << list.Err;
    // Both volume headings must be listed, volume 2 before volume 3; their positions bound the
    // part of the listing checked below.
    size_t second = list.Out.find("Volume 2: " + setup + ".002"), third = list.Out.find("Volume 3: " + setup + ".003");
    ASSERT_TRUE(second != std::string::npos && third != std::string::npos && second < third) << list.Out;
    // Engine.exe runs from volume 1 into volume 2, and records are numbered across volumes.
    EXPECT_NE(list.Out.find("Engine.exe  [runs: *]", 0), std::string::npos) << list.Out;
    // Record number 2 lies in volume 2's section, so numbering continues from volume 1 rather than
    // restarting.
    EXPECT_NE(list.Out.substr(second, third - second).find("  2    "), std::string::npos) << list.Out;
    EXPECT_NE(list.Out.find("Volume set: 3 volumes, 4 records"), std::string::npos) << list.Out;

    Captured verify = RunCaptured(RunVerify, {"verify", setup});
    EXPECT_EQ(verify.Code, kExitOk) << verify.Err;
    EXPECT_NE(verify.Out.find(setup + ": ok (3 volumes)"), std::string::npos) << verify.Out;

    Captured extract = RunCaptured(RunExtract, {"extract", setup, folder_.File("out")});
    ASSERT_EQ(extract.Code, kExitOk) << extract.Err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing 100000 binary bytes.
    EXPECT_TRUE(FileText(folder_.File("out/Engine.exe")) == engineBytes_);
    EXPECT_EQ(FileText(folder_.File("out/readme.txt")), "Read me.\n");

    // Taking out the middle volume makes verify fail with kExitProblem and name volume 2 and its
    // path as missing.
    fs::remove(setup + ".002");
    Captured broken = RunCaptured(RunVerify, {"verify", setup});
    EXPECT_EQ(broken.Code, kExitProblem);
    EXPECT_NE(broken.Err.find("volume 2 (" + setup + ".002): missing"), std::string::npos) << broken.Err;
}

TEST_F(VpackVolumesTest, VolumeSizeTexts) {
    // Plain byte counts and K, k, M and G suffixes succeed; zero, negative, unknown or lone
    // suffixes, empty text and an overflowing value are usage errors that write nothing.
    struct Case {
        const char* Size;
        int Code;
        size_t Volumes;  // when the build succeeds
    } cases[] = {
        {"--volume-size=60000", kExitOk, 2}, {"--volume-size=30k", kExitOk, 4}, {"--volume-size=1M", kExitOk, 1},
        {"--volume-size=2G", kExitOk, 1},    {"--volume-size=0", kExitUsage, 0}, {"--volume-size=-5", kExitUsage, 0},
        {"--volume-size=12X", kExitUsage, 0}, {"--volume-size=K", kExitUsage, 0}, {"--volume-size=", kExitUsage, 0},
        {"--volume-size=99999999999999999G", kExitUsage, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Size);
        // A fresh folder per case, so the count below covers only this build's volumes, and is 0
        // for a refused size.
        ScratchFolder out;
        std::string setup = out.File("s.exe");
        Captured build = RunCaptured(RunBuild, {"build", "-s", stub_, "-o", setup, c.Size, engine_, readme_});
        EXPECT_EQ(build.Code, c.Code) << build.Err;
        size_t volumes = 0;
        // Counts every entry in the folder; the cast to void only silences the unused-variable
        // warning.
        for (const auto& entry : fs::directory_iterator(fs::path(setup).parent_path())) {
            (void)entry;
            ++volumes;
        }
        EXPECT_EQ(volumes, c.Volumes);
        // Every refused size also prints the hint to the build help.
        if (c.Code == kExitUsage) {
            EXPECT_NE(build.Err.find("Try 'vpack build --help'"), std::string::npos);
        }
    }
}

TEST_F(VpackVolumesTest, RefusedSetsLeaveNoFiles) {
    std::string setup = folder_.File("setup.exe");
    // 2100 passes as a size but leaves too little room for volume 1, so the build fails with
    // kExitProblem, names the size and writes no volume.
    Captured small = RunCaptured(RunBuild, {"build", "-s", stub_, "-o", setup, "--volume-size=2100", engine_});
    EXPECT_EQ(small.Code, kExitProblem);
    EXPECT_NE(small.Err.find("vpack build: the volume size 2100 is too small: volume 1 needs"), std::string::npos)
        << small.Err;
    EXPECT_EQ(VolumesOf("setup.exe"), std::vector<std::string>{});

    // --volume-size together with --continues-on-next-volume is refused as a usage error naming
    // the second option.
    Captured both = RunCaptured(RunBuild, {"build", "-o", setup, "--volume-size=1M", "--continues-on-next-volume", engine_});
    EXPECT_EQ(both.Code, kExitUsage);
    EXPECT_NE(both.Err.find("--continues-on-next-volume"), std::string::npos) << both.Err;

    Captured help = RunCaptured(RunBuild, {"build", "--help"});
    EXPECT_NE(help.Out.find("--volume-size=BYTES"), std::string::npos);
}

// --copy-to-temp-first: the launcher relaunches a copy of itself that reads OUTPUT.001, so the
// builder writes the package there and keeps OUTPUT to the launcher's own part.
TEST_F(VpackVolumesTest, CopyToTempFirstPutsThePackageWhereTheRelaunchedCopyReadsIt) {
    std::string languages = folder_.Write("lang.ini", "[English]\ns0=Sample\n");
    struct Case {
        const char* VolumeSize;  // empty: one file
        std::vector<std::string> Files;
    } cases[] = {
        {"", {"setup.exe", "setup.exe.001"}},
        {"--volume-size=40K", {"setup.exe", "setup.exe.001", "setup.exe.002", "setup.exe.003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.VolumeSize);
        ScratchFolder out;
        // With --copy-to-temp-first the package starts in .001 even for a single volume, while
        // setup.exe holds only the launcher.
        std::string setup = out.File("setup.exe"), first = setup + ".001";
        std::vector<std::string> args = {"build", "-s", stub_, "-o", setup, "-l", languages, "--run=Engine.exe",
                                         "--copy-to-temp-first", "--show-activity-bar", engine_, readme_};
        // An empty VolumeSize has '\0' as its first character, so no option is added and the
        // package stays in one file.
        if (*c.VolumeSize) args.push_back(c.VolumeSize);
        Captured build = RunCaptured(RunBuild, args);
        ASSERT_EQ(build.Code, kExitOk) << build.Err;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(setup).parent_path())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.Files);
        EXPECT_NE(build.Out.find("its relaunched copy reads the package from " + first), std::string::npos) << build.Out;

        // The launcher: the relaunch flag and the header blocks, no records; the first volume
        // holds the records and, read after the relaunch, no relaunch flag.
        TGFileInfo launcher = TGFileInfo::Create(setup), volume = TGFileInfo::Create(first);
        EXPECT_TRUE(launcher.CopyToTempFirst() && launcher.ShowActivityBar());
        EXPECT_FALSE(launcher.ContinuesOnNextVolume());
        EXPECT_EQ(launcher.Trailer().FileCount, 0u);
        EXPECT_TRUE(ListPackage(setup).Records.empty());
        // The launcher is the 2048-byte stub plus its header blocks, under 4096 bytes as it
        // carries no records.
        EXPECT_LT(fs::file_size(setup), 4096u);
        // The first volume has the relaunch flag cleared but keeps the other flags and the
        // launcher's language table.
        EXPECT_FALSE(volume.CopyToTempFirst());
        EXPECT_TRUE(volume.ShowActivityBar());
        // The first volume's trailer counts all records of the set: 2 for one file, 4 when
        // Engine.exe is split over three volumes.
        EXPECT_EQ(volume.Trailer().FileCount, c.Files.size() == 2 ? 2u : 4u);
        EXPECT_EQ(volume.LanguageTable(), launcher.LanguageTable());
        // ExtractedFirstVolume maps both the launcher and the .001 file to the .001 path.
        EXPECT_EQ(ExtractedFirstVolume(setup), first);
        EXPECT_EQ(ExtractedFirstVolume(first), first);

        Captured verify = RunCaptured(RunVerify, {"verify", setup});
        EXPECT_EQ(verify.Code, kExitOk) << verify.Err;
        // The volume count appears only for a split set: four files give ", 3 volumes", while a
        // single volume adds nothing.
        std::string volumes = c.Files.size() > 2 ? ", " + std::to_string(c.Files.size() - 1) + " volumes" : "";
        EXPECT_NE(verify.Out.find(setup + ": ok (package in " + first + volumes + ")"), std::string::npos) << verify.Out;
        Captured list = RunCaptured(RunList, {"list", setup});
        EXPECT_EQ(list.Code, kExitOk) << list.Err;
        size_t follows = list.Out.find("the package from " + first + ":");
        ASSERT_NE(follows, std::string::npos) << list.Out;
        // The search starts at the heading of the package part, so the Engine.exe line must come
        // from the package read from .001.
        EXPECT_NE(list.Out.find("Engine.exe  [runs: *]", follows), std::string::npos) << list.Out;
        Captured extract = RunCaptured(RunExtract, {"extract", setup, out.File("unpacked")});
        ASSERT_EQ(extract.Code, kExitOk) << extract.Err;
        EXPECT_TRUE(FileText(out.File("unpacked/Engine.exe")) == engineBytes_);
        EXPECT_EQ(FileText(out.File("unpacked/readme.txt")), "Read me.\n");
        EXPECT_NE(extract.Out.find("reading its package from " + first), std::string::npos) << extract.Out;
    }
}

TEST_F(VpackVolumesTest, ARelaunchingLauncherWithoutItsVolumeOrWithAForeignOneFailsVerify) {
    std::string setup = folder_.File("setup.exe"), first = setup + ".001";
    ASSERT_EQ(RunCaptured(RunBuild, {"build", "-s", stub_, "-o", setup, "--copy-to-temp-first", engine_}).Code, kExitOk);
    // A first volume of another build: other header blocks.
    std::string other = folder_.File("other.exe");
    // --agent-file changes the header blocks, so this output copied over .001 is a first volume
    // that does not belong to setup.exe.
    ASSERT_EQ(RunCaptured(RunBuild, {"build", "-s", stub_, "-o", other, "--agent-file=agent.exe", engine_}).Code, kExitOk);
    fs::copy_file(other, first, fs::copy_options::overwrite_existing);
    Captured foreign = RunCaptured(RunVerify, {"verify", setup});
    EXPECT_EQ(foreign.Code, kExitProblem);
    EXPECT_NE(foreign.Err.find(first + ": its header blocks differ from the launcher's"), std::string::npos) << foreign.Err;

    // With .001 gone, verify, extract and list each fail with kExitProblem, and extract creates no
    // output folder.
    fs::remove(first);
    Captured verify = RunCaptured(RunVerify, {"verify", setup});
    EXPECT_EQ(verify.Code, kExitProblem);
    EXPECT_NE(verify.Err.find(first + ": missing; the launcher relaunches to read its package from it"), std::string::npos)
        << verify.Err;
    Captured extract = RunCaptured(RunExtract, {"extract", setup, folder_.File("unpacked")});
    EXPECT_EQ(extract.Code, kExitProblem);
    EXPECT_NE(extract.Err.find(first + ": missing"), std::string::npos) << extract.Err;
    EXPECT_FALSE(fs::exists(folder_.File("unpacked")));
    Captured list = RunCaptured(RunList, {"list", setup});
    EXPECT_EQ(list.Code, kExitProblem);
    EXPECT_NE(list.Err.find("cannot open " + first), std::string::npos) << list.Err;
}

TEST_F(VpackVolumesTest, ARelaunchingLauncherThatCannotBeWrittenTakesItsVolumesAlong) {
    // A directory at the launcher's path makes the build fail with kExitProblem; afterwards only
    // that directory matches, so no .001, .002 or .003 remains.
    fs::create_directory(folder_.File("setup.exe"));  // in the launcher's way
    Captured build = RunCaptured(RunBuild, {"build", "-s", stub_, "-o", folder_.File("setup.exe"), "--copy-to-temp-first",
                                            "--volume-size=40K", engine_});
    EXPECT_EQ(build.Code, kExitProblem);
    EXPECT_NE(build.Err.find("vpack build: cannot create " + folder_.File("setup.exe")), std::string::npos) << build.Err;
    EXPECT_EQ(VolumesOf("setup.exe"), std::vector<std::string>{"setup.exe"});
}
