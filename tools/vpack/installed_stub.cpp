/*
 * Finds launcher.exe under kInstalledStubFolder, two folders up from the running executable, via
 * /proc/self/exe. Windows and any lookup failure give "".
 */
#include "installed_stub.h"

#include <filesystem>

std::string InstalledStub() {
#ifdef _WIN32
    return std::string();
#else
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::string();
    const fs::path stub = self.parent_path().parent_path() / kInstalledStubFolder / "launcher.exe";
    return fs::is_regular_file(stub, error) ? stub.string() : std::string();
#endif
}
