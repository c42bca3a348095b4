#include "foundation/self_delete_win32.h"

#include <windows.h>

#include <string>

#include "foundation/module_path_win32.h"
#include "foundation/self_delete.h"
#include "foundation/system_folders_win32.h"
#include "foundation/unique_handle_win32.h"

namespace {

bool WriteNewFile(const std::string& path, const std::string& text) {
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    DWORD written = 0;
    return WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

// The short form, or the path itself when the volume keeps no short name for it.
std::string ShortOrSame(const std::string& path) {
    const std::string shortPath = ShortPathOf(path);
    return shortPath.empty() ? path : shortPath;
}

bool HasBlank(const std::string& text) {
    return text.find(' ') != std::string::npos;
}

}  // namespace

void DeleteMySelf(bool removeFolder, bool shortNames) {
    std::string batchPath = TempFolder(true) + kSelfDeleteBatchName;
    std::string quote = "\"";
    std::string exePath = OwnExePath();
    std::string folder = OwnFolder(false);

    if (shortNames) {
        // A short name exists only for an existing file, so the batch is made first.
        WriteNewFile(batchPath, "ABC\r\n");
        batchPath = ShortOrSame(batchPath);
        exePath = ShortOrSame(exePath);
        folder = ShortOrSame(folder);
        DeleteFileA(batchPath.c_str());
        // A path left long (no short name on its volume) still needs its quotes.
        if (!HasBlank(batchPath) && !HasBlank(exePath) && !HasBlank(folder)) quote.clear();
    }

    const std::string text = SelfDeleteBatchText(exePath, folder, batchPath, removeFolder, quote);
    SetCurrentDirectoryA(TempFolder(false).c_str());
    if (!WriteNewFile(batchPath, text)) return;
    const std::string command = quote + batchPath + quote;
    WinExec(command.c_str(), SW_HIDE);
}
