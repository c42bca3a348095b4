/*
 * Binds the information cycle to this machine: SystemInformCycle answers each host call from the
 * agent runtime and from the settings reached through AgentFilesOnDisk, and
 * PerformAutoInformOnSystem builds one for a single run. FetchInformation must come before
 * InformationBody, because it sets the path the body is read from. ShowInformation opens the
 * dialog owned by the agent's main window with the description's texts, link and box font.
 */
#include "update/information_cycle_win32.h"

#include "foundation/debug_log_win32.h"
#include "foundation/debug_output_win32.h"
#include "foundation/file_io_win32.h"
#include "foundation/path_utils.h"
#include "ui/information_dialog_win32.h"
#include "update/agent_fetch_win32.h"
#include "update/fetched_identity.h"
#include "update/information_cycle.h"

namespace {

class SystemInformCycle : public InformCycleHost {
public:
    // Every settings() value this object uses comes through files_, which is built from the
    // runtime's program.
    explicit SystemInformCycle(AgentRuntime& runtime) : runtime_(runtime), files_(runtime.Program) {}

    void RunLog(const std::string& line) override { LogLine(line); }
    void Trace(const std::string& text) override { TraceLine(text); }
    void SetActivity(int activity) override { runtime_.State.Activity = activity; }
    void Notify(int code, int value) override { runtime_.Notify(code, value); }
    bool HasInformationFile() override {
        // Both the download location and the information file name must be set; either one empty
        // means there is nothing to fetch.
        return !settings().DownloadURL_UPDATE().empty() && !settings().NameOfInformFile().empty();
    }
    bool FetchInformation() override {
        AgentFetchContext context{runtime_.State, settings(), runtime_.Program.OwnPackage(), runtime_.MainWindow()};
        // The body is read from exactly the file this fetch wrote and checked.
        path_ = settings().AgentFolder() + FileNameOf(settings().NameOfInformFile());
        std::string errorText;
        return DownloadFileAU(context, settings().DownloadURL_UPDATE(), settings().NameOfInformFile(), kFetchInformation,
                              errorText);
    }
    std::string InformationBody() override {
        std::string content;
        // Reads at most kMaxInformationFileBytes from the start, the same limit above which the
        // fetch's check refuses the file, so an accepted file is read whole; only the body after
        // the fourth "|" is returned.
        ReadFilePart(path_, kMaxInformationFileBytes, content, 0);
        return ReadInformationFile(content).Body;
    }
    bool ShowInformation(const std::string& body) override {
        InformationRequest request;
        request.Owner = runtime_.MainWindow();
        // s34 is the dialog's title and s35 its button caption.
        request.Title = settings().AutoUpdateText("s34");
        request.ButtonCaption = settings().AutoUpdateText("s35");
        request.Text = body;
        request.Link = settings().DownloadURL_INFORM();
        // The stored width and height are narrowed to int for the dialog.
        request.Width = static_cast<int>(settings().AutoInformW());
        request.Height = static_cast<int>(settings().AutoInformH());
        request.FontName = settings().MsgBoxFontName();
        request.FontSize = settings().MsgBoxFontSize();
        request.Charset = settings().MsgBoxCharSet();
        return ::ShowInformation(request);
    }
    void RecordNewVersion() override { settings().SetVersionOriginal(settings().VersionNew()); }

private:
    AgentSettings& settings() { return files_.Settings(); }

    AgentRuntime& runtime_;
    AgentFilesOnDisk files_;
    std::string path_;
};

}  // namespace

bool PerformAutoInformOnSystem(AgentRuntime& runtime) {
    SystemInformCycle host(runtime);
    return PerformAutoInform(host);
}
