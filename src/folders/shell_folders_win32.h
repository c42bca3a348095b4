// The special folders of this machine: the shell's answers, looked up by name at each call,
// with the fallbacks of folders/shell_folders.h.
#pragma once
#include <string>

#include "folders/shell_folders.h"

class SystemShellFolders : public ShellFolders {
public:
    // The two shell libraries by name; a test names missing ones to take the fallbacks.
    explicit SystemShellFolders(std::string shellFolderLibrary = "SHFolder.dll",
                                std::string shellLibrary = "shell32.dll");
    std::string ShellFolderPath(int id) override;
    std::string SpecialFolderPath(int id) override;
    bool FolderExists(const std::string& path) override;
    std::string WindowsFolder() override;
    std::string SystemFolder() override;
    std::string RegisteredOwner() override;

private:
    std::string shellFolderLibrary_;
    std::string shellLibrary_;
};

// FindSpecialFolder and System16Folder of this machine.
std::string SpecialFolderPath(SpecialFolder folder, bool separator);
std::string System16Folder(bool separator);
