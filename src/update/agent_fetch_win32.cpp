#include "update/agent_fetch_win32.h"

#include "foundation/debug_log_win32.h"
#include "foundation/debug_output_win32.h"
#include "foundation/file_io_win32.h"
#include "foundation/file_presence_win32.h"
#include "foundation/message_pump_win32.h"
#include "foundation/path_utils.h"
#include "package/record_names.h"
#include "package/tgfileinfo.h"
#include "setup/publisher_signature_win32.h"
#include "transfer/html_error_page.h"
#include "transfer/http_client_win32.h"
#include "ui/progress_window_win32.h"
#include "update/agent_boxes_win32.h"
#include "update/update_rules.h"

namespace {

const char* LabelKey(int kind) {
    switch (kind) {
    case kFetchDescription: return "s31";
    case kFetchSetup: return "s32";
    default: return "s33";
    }
}

// A local copy shown like a download: ten steps of the bar, 300 ms each.
void ShowCopyProgress() {
    DisplayProgress(0, 0, 10, 0, 1, "");
    for (int step = 0; step < 10; ++step) {
        DisplayProgress(1, 0, 0, 0, 0, "");
        YieldX(0, 300);
    }
    DisplayProgress(0, 0, 0, 0, 1, "");
}

// With a publisher key in the agent's package, a fetched file counts only with its signature.
bool PublisherSignatureHolds(const TGFileInfo& own, const FetchedFrom& from, const std::string& fileName,
                             const std::string& localPath, const std::string& data) {
    const std::string key = own.PublisherKey();
    if (key.empty()) return true;
    std::string why;
    if (PublisherSigned(key, from, localPath, data, why)) return true;
    TraceLine(" " + from.Source + ": " + why);
    LogLine("Signature check failed: " + fileName);
    return false;
}

}  // namespace

bool DownloadFileAU(AgentFetchContext& context, std::string location, const std::string& name, int kind,
                    std::string& errorText) {
    AgentSettings& settings = context.Settings;
    AgentState& state = context.State;
    const std::string fileName = FileNameOf(name);
    errorText.clear();
    // The name comes from a fetched description: it may only name a file in the agent folder,
    // never a device ("NUL", "COM1") or the folder itself.
    const std::string nameProblem = CheckRecordName(fileName);
    if (!nameProblem.empty()) {
        errorText = "Invalid file name: " + nameProblem;
        LogLine("ERROR: " + errorText);
        return false;
    }
    if (state.TestMode) location = state.TestLocation;
    std::string source = location + "\\" + fileName;
    TraceLine(" DownloadFileAU: " + source);
    LogLine(std::string("TestMode=") + (state.TestMode ? "TRUE" : "FALSE"));
    LogLine("Download START: " + source);

    const bool requested = state.CycleMode == 1;
    const bool show = kind == kFetchSetup && settings.RequestConfirmationBeforeDownload() && !requested;
    if (show) ShowWindow(context.MainWindow, SW_SHOW);
    SetStatusText(settings.AutoUpdateText(LabelKey(kind)), settings.MsgBoxFontName(), settings.MsgBoxCharSet(),
                  settings.MsgBoxFontSize());

    std::string data;
    // Only a file this fetch wrote is ever checked and used: nothing left from before counts.
    std::string localPath;
    bool overHttp = false;
    const std::string agentCopy = settings.AgentFolder() + fileName;
    if (kind != kFetchDescription) DeleteFileA(agentCopy.c_str());
    if (FileExists(source)) {
        // A setup is copied, not held in memory: it may be larger than the process can hold.
        // A description is read, up to the size a download into memory takes.
        const int64_t size = FileSizeByName(source);
        if (kind != kFetchDescription) {
            if (size > 0 && CopyFileA(source.c_str(), agentCopy.c_str(), FALSE)) localPath = agentCopy;
        } else if (size > kMaxMemoryDownload) {
            errorText = DownloadFailureText(fileName, MemoryLimitText());
        } else {
            ReadFilePart(source, 0, data, 0);
        }
        if (show) ShowCopyProgress();
    } else if (!state.TestMode && HTTP_IsConnected()) {
        YieldX(0, 500);
        source = location + "/" + fileName;
        overHttp = true;
        HTTP_SetAbort(false);
        if (kind != kFetchDescription) localPath = agentCopy;
        HTTP_DownloadFile(requested ? context.MainWindow : nullptr, source, localPath, data, &LauncherProgBar(),
                          errorText);
        if (!errorText.empty()) localPath.clear();
        YieldX(0, 500);
    }
    if (show) ShowWindow(context.MainWindow, SW_HIDE);
    LogLine("Download END:   " + source);

    bool result = false;
    const FetchedFrom from{source, overHttp};
    if (kind == kFetchDescription) {
        if (errorText.empty() && !data.empty()) ExplainHtmlErrorPage("", data, source, "", false, errorText);
        // Nothing of an unsigned description is used: it is reported like one of another product.
        if (errorText.empty() && !data.empty() &&
            !PublisherSignatureHolds(context.OwnPackage, from, fileName, localPath, data))
            ExplainHtmlErrorPage("", data, source, kBadTokenText, false, errorText);
        result = errorText.empty() && !data.empty();
        // An error page or nothing at all must not take the place of the last description.
        if (result) WriteStringToFile(settings.DescriptionPath(), data, 0, false, {});
        return result;
    }
    if (errorText.empty()) {
        result = !localPath.empty() &&
                 PublisherSignatureHolds(context.OwnPackage, from, fileName, localPath, data) &&
                 FetchedIdentityMatches(context.OwnPackage, localPath, kind);
        if (!result) {
            std::string message;
            ExplainHtmlErrorPage(localPath, "", source, kBadTokenText, false, message);
            if (!localPath.empty()) DeleteFileA(localPath.c_str());
            LogLine("ERROR: " + message);
            AgentErrorBox(settings, 0, message);
        }
    } else if (source.size() > 2 && settings.RequestConfirmationBeforeDownload()) {
        const std::string message = FetchFailureMessage(source, HTTP_IsAborted(), settings.AutoUpdateText("s3"),
                                                        settings.AutoUpdateText("s4"), settings.AutoUpdateText("s5"));
        LogLine("ATTENTION: " + message);
        AgentAttentionBox(settings, 0, message);
    }
    return result;
}
