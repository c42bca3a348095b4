/*
 * Resolves a run-time folder slot by trying the sources a definition turns on, in a fixed order:
 * App Paths, a registry value, a file search, a folder search and a fixed path. It stops at the
 * first non-empty result. All machine access goes through RunTimeFolderSystem. RunTimeFolder
 * stores each slot's result in Resolved, an empty one included, so a slot's searches, not-found
 * box and hooks run at most once.
 */
#include "folders/run_time_folders.h"

#include "foundation/path_utils.h"
#include "foundation/sub_list.h"
#include "foundation/text_utils.h"

namespace {

// The process-wide slots handed out by ProcessRunTimeFolders.
RunTimeFolders runTimeFolders;

// The program's file name is appended to this prefix to form the key, whose default value is read.
constexpr char kAppPaths[] = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// Holds only a reference to the list, so the list must outlive it. On counts only the exact text
// "1"; " 1" or "true" is off.
class Definition {
public:
    explicit Definition(const std::string& list) : list_(list) {}
    std::string Field(RunTimeField field) const { return SUB::Item(list_, field); }
    bool On(RunTimeField field) const { return Field(field) == "1"; }

private:
    const std::string& list_;
};

// Own reads only the own view and may return empty. Wide skips it and reads only the 64-bit view.
// OwnThenWide reads the 64-bit view only when the own view gave nothing.
std::string ReadInView(RunTimeFolderSystem& system, RegistryView view, const std::string& key,
                       const std::string& value) {
    const std::string own = view == RegistryView::Wide ? "" : system.RegistryString(key, value, false);
    if (view == RegistryView::Own || !own.empty()) return own;
    return system.RegistryString(key, value, true);
}

std::string FolderOfFile(const std::string& path) {
    return WithSeparator(FolderOf(path), false);
}

// App Paths names the program's file; some installers write it in quotes.
std::string FromAppPath(const Definition& definition, RunTimeFolderSystem& system) {
    const std::string program = definition.Field(kAppPathProgram);
    const std::string path = ReadInView(system, RegistryViewOf(definition.Field(kAppPathView)),
                                        kAppPaths + program, "");
    // Quotes are removed before taking the folder, so that they do not stay in the result.
    return FolderOfFile(Unquote(path));
}

// The key's default value, else the value named by the path's last part; a file stands for
// its folder.
std::string FromRegistry(const Definition& definition, RunTimeFolderSystem& system) {
    const std::string path = definition.Field(kRegistryPath);
    const RegistryView view = RegistryViewOf(definition.Field(kRegistryView));
    std::string value = ReadInView(system, view, path, "");
    if (value.empty()) {
        const size_t last = path.rfind('\\');
        if (last != std::string::npos)
            value = ReadInView(system, view, path.substr(0, last), path.substr(last + 1));
    }
    // A value naming an existing file gives that file's folder, but only if that folder exists.
    // Any other non-empty value is taken as a folder as written, without a check that it exists.
    if (!value.empty() && system.FileExists(value)) {
        const std::string folder = FolderOfFile(value);
        return system.FolderExists(folder) ? folder : "";
    }
    return value.empty() ? value : WithSeparator(value, false);
}

// Searches fixed drives, then network drives, each only when its flag is on. The hook runs before
// each search actually made, so it may run twice. The result is empty when neither search finds
// anything.
template <typename Search>
std::string Searched(const Definition& definition, RunTimeFolders& folders, RunTimeField hook,
                     RunTimeField fixed, RunTimeField network, Search search) {
    std::string found;
    for (const RunTimeField kind : {fixed, network}) {
        if (!definition.On(kind)) continue;
        if (definition.On(hook) && folders.SearchStarting) folders.SearchStarting();
        if (search(kind == network, found)) return found;
    }
    return "";
}

}  // namespace

// The trimmed field parsed with 0 as default: "2" gives Wide, "3" or more gives OwnThenWide, and
// "0", "1", negatives or unparsable text give Own.
RegistryView RegistryViewOf(const std::string& field) {
    const int view = ParseInt(Trim(field), 0);
    if (view == 2) return RegistryView::Wide;
    if (view > 2) return RegistryView::OwnThenWide;
    // The program's default view is its own.
    return RegistryView::Own;
}

RunTimeFolders& ProcessRunTimeFolders() {
    return runTimeFolders;
}

std::string ResolveRunTimeFolder(const std::string& list, RunTimeFolders& folders,
                                 RunTimeFolderSystem& system) {
    const Definition definition(list);
    std::string displayName;
    std::string result;
    // App Path and Registry set the name to show unconditionally; the searches set it only when it
    // is still empty. The box therefore names the last of those two that was tried, else the file,
    // else the folder.
    if (definition.On(kUseAppPath)) {
        displayName = definition.Field(kAppPathProgram);
        result = FromAppPath(definition, system);
    }
    if (result.empty() && definition.On(kUseRegistry)) {
        displayName = definition.Field(kRegistryPath);
        result = FromRegistry(definition, system);
    }
    if (result.empty() && definition.On(kUseFileSearch)) {
        if (displayName.empty()) displayName = definition.Field(kFileName);
        const std::string file = Searched(
            definition, folders, kHookBeforeFileSearch, kFileOnFixedDrives, kFileOnNetworkDrives,
            [&](bool network, std::string& found) {
                return system.FindFileOnDrives(definition.Field(kFileName), network, found);
            });
        result = file.empty() ? file : FolderOfFile(file);
    }
    if (result.empty() && definition.On(kUseFolderSearch)) {
        if (displayName.empty()) displayName = definition.Field(kFolderName);
        result = WithoutSeparator(Searched(
            definition, folders, kHookBeforeFolderSearch, kFolderOnFixedDrives,
            kFolderOnNetworkDrives, [&](bool network, std::string& found) {
                return system.FindFolderOnDrives(definition.Field(kFolderName), network, found);
            }));
    }
    // A fixed path is taken as written, without checking that it exists.
    if (result.empty() && definition.On(kUseFixedPath)) result = definition.Field(kFixedPath);
    if (result.empty()) {
        if (definition.On(kShowNotFound)) system.ShowNotFound(displayName);
        if (definition.On(kSetMissingFlag)) folders.Missing = true;
    }
    // Called after every resolution, whether anything was found or not.
    if (folders.ResolutionEnded) folders.ResolutionEnded();
    return result;
}

std::string RunTimeFolder(int number, bool separator, RunTimeFolders& folders,
                          RunTimeFolderSystem& system) {
    // Numbers outside 1..8 leave the slots untouched.
    if (number < 1 || number > kRunTimeFolderCount) return "";
    std::optional<std::string>& resolved = folders.Resolved[number - 1];
    // The optional is filled even with an empty result, so a slot that found nothing is not
    // searched again.
    if (!resolved) resolved = ResolveRunTimeFolder(folders.Definitions[number - 1], folders, system);
    return resolved->empty() ? *resolved : WithSeparator(*resolved, separator);
}
