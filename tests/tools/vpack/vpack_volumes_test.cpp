// vpack build --volume-size as a publisher uses it, and list, verify and extract on the set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "commands.h"
#include "support/file_text.h"
#include "support/package_bytes.h"
#include "support/scratch_folder.h"
#include "vpack_run.h"

namespace fs = std::filesystem;

namespace {

class VpackVolumesTest : public testing::Test {
protected:
    void SetUp() override {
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
        for (const auto& entry : fs::directory_iterator(fs::path(folder_.File(name)).parent_path()))
            if (entry.path().filename().string().rfind(name, 0) == 0) names.push_back(entry.path().filename().string());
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
    EXPECT_EQ(VolumesOf("setup.exe"), (std::vector<std::string>{"setup.exe", "setup.exe.002", "setup.exe.003"}));
    for (const std::string& name : VolumesOf("setup.exe")) EXPECT_LE(fs::file_size(folder_.File(name)), 40960u) << name;
    EXPECT_NE(build.Out.find("2 files packed in 4 records, 3 volume(s)"), std::string::npos) << build.Out;
    EXPECT_NE(build.Out.find("setup.exe.003 ("), std::string::npos) << build.Out;

    Captured list = RunCaptured(RunList, {"list", setup});
    EXPECT_EQ(list.Code, kExitOk) << list.Err;
    size_t second = list.Out.find("Volume 2: " + setup + ".002"), third = list.Out.find("Volume 3: " + setup + ".003");
    ASSERT_TRUE(second != std::string::npos && third != std::string::npos && second < third) << list.Out;
    // Engine.exe runs from volume 1 into volume 2, and records are numbered across volumes.
    EXPECT_NE(list.Out.find("Engine.exe  [runs: *]", 0), std::string::npos) << list.Out;
    EXPECT_NE(list.Out.substr(second, third - second).find("  2    "), std::string::npos) << list.Out;
    EXPECT_NE(list.Out.find("Volume set: 3 volumes, 4 records"), std::string::npos) << list.Out;

    Captured verify = RunCaptured(RunVerify, {"verify", setup});
    EXPECT_EQ(verify.Code, kExitOk) << verify.Err;
    EXPECT_NE(verify.Out.find(setup + ": ok (3 volumes)"), std::string::npos) << verify.Out;

    Captured extract = RunCaptured(RunExtract, {"extract", setup, folder_.File("out")});
    ASSERT_EQ(extract.Code, kExitOk) << extract.Err;
    EXPECT_TRUE(FileText(folder_.File("out/Engine.exe")) == engineBytes_);
    EXPECT_EQ(FileText(folder_.File("out/readme.txt")), "Read me.\n");

    fs::remove(setup + ".002");
    Captured broken = RunCaptured(RunVerify, {"verify", setup});
    EXPECT_EQ(broken.Code, kExitProblem);
    EXPECT_NE(broken.Err.find("volume 2 (" + setup + ".002): missing"), std::string::npos) << broken.Err;
}

TEST_F(VpackVolumesTest, VolumeSizeTexts) {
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
        ScratchFolder out;
        std::string setup = out.File("s.exe");
        Captured build = RunCaptured(RunBuild, {"build", "-s", stub_, "-o", setup, c.Size, engine_, readme_});
        EXPECT_EQ(build.Code, c.Code) << build.Err;
        size_t volumes = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(setup).parent_path())) {
            (void)entry;
            ++volumes;
        }
        EXPECT_EQ(volumes, c.Volumes);
        if (c.Code == kExitUsage) {
            EXPECT_NE(build.Err.find("Try 'vpack build --help'"), std::string::npos);
        }
    }
}

TEST_F(VpackVolumesTest, RefusedSetsLeaveNoFiles) {
    std::string setup = folder_.File("setup.exe");
    Captured small = RunCaptured(RunBuild, {"build", "-s", stub_, "-o", setup, "--volume-size=2100", engine_});
    EXPECT_EQ(small.Code, kExitProblem);
    EXPECT_NE(small.Err.find("vpack build: the volume size 2100 is too small: volume 1 needs"), std::string::npos)
        << small.Err;
    EXPECT_EQ(VolumesOf("setup.exe"), std::vector<std::string>{});

    Captured both = RunCaptured(RunBuild, {"build", "-o", setup, "--volume-size=1M", "--continues-on-next-volume", engine_});
    EXPECT_EQ(both.Code, kExitUsage);
    EXPECT_NE(both.Err.find("--continues-on-next-volume"), std::string::npos) << both.Err;

    Captured help = RunCaptured(RunBuild, {"build", "--help"});
    EXPECT_NE(help.Out.find("--volume-size=BYTES"), std::string::npos);
}
