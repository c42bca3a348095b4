// Program entry of the launcher: for now it opens its own package and traces what it found.
#include <windows.h>

#include "foundation/debug_output_win32.h"
#include "foundation/module_path_win32.h"
#include "package/package_description.h"
#include "package/tgfileinfo.h"

// The launcher never prints an exception's type on termination; replacing the library's
// verbose handler keeps its name demangler (some 46 KB) out of the image.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    ExitProcess(3);
}
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::string path = OwnExePath();
    TGFileInfo own = TGFileInfo::Create(path);
    TraceLine(" Own package: " + path);
    for (const std::string& line : DescribePackage(own, path)) TraceLine(" " + line);
    return 0;
}
