/*
 * Implements the web launcher: it may write its agent copy, then picks a package source and runs
 * the package after checks. DownloadAndRunPackage carries one error text through its steps, and
 * each step runs only while that text is empty. At the end the text is shown unless it is the
 * cancel marker. A file fetched into the temporary folder is deleted after the run, whatever the
 * outcome.
 */
#include "setup/web_delivery_win32.h"

#include <windows.h>

#include "foundation/command_line_win32.h"
#include "foundation/debug_output_win32.h"
#include "foundation/file_io_win32.h"
#include "foundation/file_presence_win32.h"
#include "foundation/file_time_win32.h"
#include "foundation/message_pump_win32.h"
#include "foundation/path_utils.h"
#include "foundation/system_folders_win32.h"
#include "foundation/text_utils.h"
#include "package/agent_copy.h"
#include "package/record_names.h"
#include "package/tgfileinfo.h"
#include "setup/publisher_signature_win32.h"
#include "setup/setup_run_win32.h"
#include "setup/temp_space.h"
#include "transfer/html_error_page.h"
#include "transfer/http_client_win32.h"
#include "ui/progress_window_win32.h"
#include "ui/rich_message_box_win32.h"

namespace {

// The error text of a download the user declined: no box follows.
constexpr char kSilentCancel[] = "!";

}  // namespace

void WriteSelfAgentCopy(const SetupHost& host, const std::string& workFolder, const std::string& agentFileName) {
    if (!CheckRecordName(agentFileName).empty()) return;  // only a plain name stays in the folder
    std::string launcher;
    // When the launcher's own file cannot be read, nothing is written.
    if (!ReadFilePart(host.OwnPath(), 0, launcher, 0)) return;
    WriteStringToFile(WithSeparator(workFolder, true) + agentFileName, AgentCopyBytes(std::move(launcher)),
                      PackedFileTimeOf(host.OwnPath()), false, {});
}

void DownloadAndRunPackage(SetupHost& host, const std::string& workFolder, const std::string& source,
                           const std::string& packageFileName) {
    const TGFileInfo& own = host.OwnPackage();
    const int charset = own.GetLanguageCharset();
    const std::string url = source + "/" + packageFileName;
    // localPath is tried first; url is what gets fetched when no file is there.
    const std::string localPath = WithSeparator(source, true) + packageFileName;
    const bool hide = HasSwitch("/hide") || own.HideSetup();
    std::string error;
    bool downloaded = false;
    std::string packagePath = localPath;

    // The name comes from the launcher's own package; it may only name a file in one folder.
    const std::string nameProblem = CheckRecordName(packageFileName);
    if (!nameProblem.empty()) {
        error = "Invalid package file name: " + nameProblem;
    } else if (!FileExists(localPath)) {
        SetStatusText(own.LanguageTextOrDefault("s10"), own.GetLanguageFontName(), charset, own.GetLanguageFontSize());
        if (own.AskBeforeDownload() && !hide) {
            const double size = static_cast<double>(ParseInt64(own.PackageSize(), 0));
            const std::string question = ReplaceAll(own.LanguageTextOrDefault("s11"), "<SIZE>", FormatMegabytes(size));
            if (!ConfirmBox(0, question, own.LanguageTextOrDefault("Confirm"), own.LanguageTextOrDefault("BtnText"),
                            charset, 0))
                error = kSilentCancel;
        }
        // This runs even after a declined download; when offline, its text replaces the cancel
        // marker, so a box is shown.
        std::string systemText;
        if (!HTTP_CheckConnection(systemText)) {
            error = own.LanguageTextOrDefault("s12");
            if (!systemText.empty()) error += "<P><P>" + systemText;
        }
        // Cleared before the transfer so that an earlier close request does not stop this one at
        // once.
        HTTP_SetAbort(false);
        // Set even when nothing is fetched; downloaded alone decides whether the file is deleted.
        packagePath = TempFolder(true) + packageFileName;
        TProgBar& progress = LauncherProgBar();
        if (error.empty()) {
            std::string unused;
            HTTP_DownloadFile(hide ? nullptr : host.ProgressWindow(), url, packagePath, unused, &progress, error);
            downloaded = error.empty();
        }
        YieldX(0, 300);
        DisplayProgress(0, 0, 10, 0, 1, "");
        YieldX(0, 700);
    }
    if (error.empty()) {
        // With a publisher key the package counts only with its signature from the same place.
        const std::string key = own.DownloadPublisherKey();
        std::string why;
        // True for a package found at the local path; PublisherSigned is then given that path,
        // else the URL, with the second value telling which.
        const bool fromFolder = packagePath == localPath;
        if (!key.empty() && !PublisherSigned(key, {fromFolder ? localPath : url, !fromFolder}, packagePath, "", why)) {
            TraceLine(" Signature check failed: " + packageFileName + ": " + why);
            // With kBadTokenText as fallback, error becomes either the 404 explanation, when an
            // HTML page came instead of the package, or that token text.
            ExplainHtmlErrorPage(packagePath, "", url, kBadTokenText, false, error);
        }
    }
    if (error.empty()) {
        const TGFileInfo package = TGFileInfo::Create(packagePath);
        // A package whose tokens differ from the launcher's own is refused the same way as a bad
        // signature.
        if (!package.TokensMatch(own)) ExplainHtmlErrorPage(packagePath, "", url, kBadTokenText, false, error);
    }
    if (error.empty()) RunPackage(host, workFolder, packagePath, "", CommandLineParams(), !hide);
    // This runs after RunPackage returns and also on failure, so a fetched package is not left
    // behind.
    if (downloaded) DeleteFileA(packagePath.c_str());
    if (!error.empty() && error != kSilentCancel)
        ErrorBox(0, error, own.LanguageTextOrDefault("Error"), own.LanguageTextOrDefault("BtnText"), charset);
}

void StartWebSetup(SetupHost& host, const std::string& workFolder, const std::string& agentFileName) {
    const TGFileInfo& own = host.OwnPackage();
    if (!agentFileName.empty()) WriteSelfAgentCopy(host, workFolder, agentFileName);
    std::string source = own.DownloadURL();
    if (!own.AlwaysDownload() && FileExists(host.OwnFolder() + own.PackageFileName()))
        source = WithSeparator(host.OwnFolder(), false);
    DownloadAndRunPackage(host, workFolder, source, own.PackageFileName());
}
