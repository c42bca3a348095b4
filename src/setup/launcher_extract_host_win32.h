// What the extraction needs from the launcher: its progress bars, message boxes, message pump,
// debug output and the file system.
#pragma once
#include "package/extract_package.h"
#include "ui/prog_bar.h"

class LauncherExtractHost : public ExtractHost {
public:
    // display: the procedure that shows the progress (the launcher's bars unless told).
    explicit LauncherExtractHost(DisplayProcedure display = {});

    void Progress(ExtractProgressKind kind, int64_t count, int64_t step, int64_t position) override;
    void PumpMessages() override;
    void Wait(int milliseconds) override;
    int64_t Ticks() override;
    void DebugLine(const std::string& text) override;
    void TraceLine(const std::string& text) override;

    bool AskForDisk(const std::string& text, const std::string& caption, const std::string& buttons,
                    int charset) override;
    void ShowError(const std::string& text) override;
    void EjectDisk(const std::string& pathOnDrive) override;
    void RegisterAutoPlayCancel() override;

    bool PathExists(const std::string& path) override;
    bool CreateFolderTree(const std::string& folder) override;
    std::string JoinPath(const std::string& folder, const std::string& name) override;
    std::unique_ptr<WriteTarget> OpenOutput(const std::string& path, WriteMode mode, std::string& refusal) override;
    int64_t FileSize(const std::string& path) override;
    double DiskFreeBytes(const std::string& path) override;
    std::string LastErrorText() override;

private:
    DisplayProcedure display_;
};
