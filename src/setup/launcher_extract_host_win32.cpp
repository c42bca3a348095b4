/*
 * Adapts the extraction's host interface to the launcher by forwarding each call to a foundation
 * or UI helper. The only state is the display procedure, which is fixed at construction. Progress
 * turns the extraction's progress kind into the display procedure's mode and passes the counts on
 * as int.
 */
#include "setup/launcher_extract_host_win32.h"

#include <utility>

#include "foundation/debug_output_win32.h"
#include "foundation/disk_drive_win32.h"
#include "foundation/file_io_win32.h"
#include "foundation/file_presence_win32.h"
#include "foundation/folder_tree_win32.h"
#include "foundation/message_pump_win32.h"
#include "foundation/system_info_win32.h"
#include "ui/progress_window_win32.h"
#include "ui/rich_message_box_win32.h"

// An empty procedure falls back to the launcher's DisplayProgress, so display_ is never empty
// afterwards.
LauncherExtractHost::LauncherExtractHost(DisplayProcedure display)
    : display_(display ? std::move(display) : DisplayProcedure(DisplayProgress)) {}

void LauncherExtractHost::Progress(ExtractProgressKind kind, int64_t count, int64_t step, int64_t position) {
    // The display procedure's mode 0 sets the bars up, its mode 1 advances them.
    const int mode = kind == ExtractProgressKind::kSetUp ? 0 : 1;
    // The arguments go as count, then position, then step, and the casts narrow each 64-bit value
    // to int.
    display_(mode, 0, static_cast<int>(count), static_cast<int>(position), static_cast<int>(step), "");
}

void LauncherExtractHost::PumpMessages() {
    ProcessMessages(0);
}

void LauncherExtractHost::Wait(int milliseconds) {
    YieldX(0, milliseconds);
}

int64_t LauncherExtractHost::Ticks() {
    return MilliClock();
}

void LauncherExtractHost::DebugLine(const std::string& text) {
    DebugWrite(text);
}

void LauncherExtractHost::TraceLine(const std::string& text) {
    ::TraceLine(text);
}

bool LauncherExtractHost::AskForDisk(const std::string& text, const std::string& caption,
                                     const std::string& buttons, int charset) {
    return OkCancelBox(0, text, caption, buttons, charset);
}

void LauncherExtractHost::ShowError(const std::string& text) {
    ErrorBox(0, text, "", "", 0);
}

void LauncherExtractHost::EjectDisk(const std::string& pathOnDrive) {
    EjectCD(pathOnDrive);
}

void LauncherExtractHost::RegisterAutoPlayCancel() {
    ::RegisterAutoPlayCancel(true);
}

bool LauncherExtractHost::PathExists(const std::string& path) {
    // Either a file or a folder of that name counts as present.
    return FileExists(path) || FolderExists(path);
}

bool LauncherExtractHost::CreateFolderTree(const std::string& folder) {
    return ::CreateFolderTree(folder);
}

std::string LauncherExtractHost::JoinPath(const std::string& folder, const std::string& name) {
    // The separator is always added: "C:\Tmp" and "a.exe" give "C:\Tmp\a.exe", and a folder that
    // already ends in "\" gets a second one.
    return folder + "\\" + name;
}

std::unique_ptr<WriteTarget> LauncherExtractHost::OpenOutput(const std::string& path, WriteMode mode,
                                                            std::string& refusal) {
    // The refusal string is passed on for OpenNoFollow to fill when it declines to open the path.
    return OpenNoFollow(path, mode, refusal);
}

int64_t LauncherExtractHost::FileSize(const std::string& path) {
    return FileSizeByName(path);
}

double LauncherExtractHost::DiskFreeBytes(const std::string& path) {
    return ::DiskFreeBytes(path);
}

std::string LauncherExtractHost::LastErrorText() {
    return LastSystemErrorText();
}
