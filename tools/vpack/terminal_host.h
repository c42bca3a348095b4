// The extraction host of `vpack extract`: a progress bar and the disk request on the terminal.
#pragma once
#include <cstdio>

#include "package/file_system_host.h"

class TerminalHost : public FileSystemHost {
public:
    // The bar is drawn on `bar` (none: no bar); questions are read from `answers`.
    TerminalHost(std::FILE* bar, std::FILE* answers, bool verbose);

    void Progress(ExtractProgressKind kind, int64_t count, int64_t step, int64_t position) override;
    void PumpMessages() override {}
    // Nothing on a terminal needs the time the launcher gives its window.
    void Wait(int) override {}
    void DebugLine(const std::string& text) override;
    bool AskForDisk(const std::string& text, const std::string& caption, const std::string& buttons,
                    int charset) override;
    void ShowError(const std::string& text) override;
    void EjectDisk(const std::string&) override {}
    void RegisterAutoPlayCancel() override {}

    // Ends the bar's line.
    void FinishBar();

private:
    void DrawBar();

    std::FILE* bar_;
    std::FILE* answers_;
    bool verbose_;
    int64_t range_ = 0;
    int64_t position_ = 0;
    bool drawn_ = false;
};
