// Every program a user or a setup starts carries one application manifest: it runs as invoked
// (a program named like setup.exe is not elevated for its name), with common controls 6, and
// names the Windows versions it knows. Read from the built images as data, and handed to the
// side-by-side loader to show that it parses and its dependency resolves.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/unique_module_win32.h"

namespace {

struct Program {
    const char* Name;
    const char* Path;
};

const Program kPrograms[] = {
    {"launcher.exe", LAUNCHER_EXE},
    {"Engine.exe", ENGINE_EXE},
    {"vpack.exe", VPACK_EXE},
};

constexpr WORD kManifestType = 24;  // RT_MANIFEST
constexpr WORD kManifestId = 1;     // the process's own manifest

// Vista, 7, 8, 8.1, 10 and 11.
const char* const kSupportedOs[] = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
};

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
    reinterpret_cast<std::vector<ULONG_PTR>*>(names)->push_back(reinterpret_cast<ULONG_PTR>(name));
    return TRUE;
}

// The manifest resources of an image: their ids (a named one shows as its name's address).
std::vector<ULONG_PTR> ManifestIds(HMODULE image) {
    std::vector<ULONG_PTR> ids;
    EnumResourceNamesA(image, MAKEINTRESOURCEA(kManifestType), CollectName, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

std::string ManifestText(HMODULE image) {
    HRSRC resource = FindResourceA(image, MAKEINTRESOURCEA(kManifestId), MAKEINTRESOURCEA(kManifestType));
    if (resource == nullptr) return "";
    HGLOBAL loaded = LoadResource(image, resource);
    const char* bytes = loaded != nullptr ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    return bytes != nullptr ? std::string(bytes, SizeofResource(image, resource)) : "";
}

// An activation context made from a program's manifest, released on every path.
class ActivationContext {
public:
    explicit ActivationContext(const std::string& image) {
        ACTCTXA request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = image.c_str();
        request.lpResourceName = MAKEINTRESOURCEA(kManifestId);
        context_ = CreateActCtxA(&request);
    }
    ~ActivationContext() {
        if (Valid()) ReleaseActCtx(context_);
    }
    ActivationContext(const ActivationContext&) = delete;
    ActivationContext& operator=(const ActivationContext&) = delete;
    bool Valid() const { return context_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return context_; }

private:
    HANDLE context_ = INVALID_HANDLE_VALUE;
};

}  // namespace

TEST(AppManifest, EachProgramRunsAsInvokedWithCommonControls6) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.Name);
        UniqueModule image(LoadLibraryExA(program.Path, nullptr, LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(image.Valid()) << program.Path;
        EXPECT_EQ(ManifestIds(image.Get()), std::vector<ULONG_PTR>{kManifestId}) << "one manifest, id 1";

        const std::string manifest = ManifestText(image.Get());
        ASSERT_FALSE(manifest.empty());
        EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"),
                  std::string::npos);
        for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
                                 "publicKeyToken=\"6595b64144ccf1df\""})
            EXPECT_NE(manifest.find(part), std::string::npos) << part;
        for (const char* id : kSupportedOs)
            EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + id + "\"/>"), std::string::npos) << id;

        // The loader takes it: well-formed, and common controls 6 is there to bind to.
        ActivationContext context(program.Path);
        ASSERT_TRUE(context.Valid()) << "CreateActCtx failed with " << GetLastError();
        ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel{};
        ASSERT_TRUE(QueryActCtxW(0, context.Get(), nullptr, RunlevelInformationInActivationContext, &runLevel,
                                 sizeof runLevel, nullptr))
            << GetLastError();
        EXPECT_EQ(runLevel.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
        EXPECT_EQ(runLevel.UiAccess, 0u);
    }
}
