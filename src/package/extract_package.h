// Unpacking a package, volume after volume, into a folder. Portable: everything that touches
// the platform (boxes, bars, message pump, folders, file times, drives) goes through the host.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "package/no_follow_file.h"

// Why an extraction stopped at a damaged package.
enum class PackageDamage {
    kNone,
    kCompressedData,  // a record's compressed stream is broken: the text is zlib's message
    kStructure,       // a record or the package runs past the end of its volume
};

// What a progress call asks of the bars.
enum class ExtractProgressKind {
    kSetUp,  // range 0..count, step and position
    kStep,   // advance one step; the figures are 0
};

class ExtractHost {
public:
    virtual ~ExtractHost() = default;

    virtual void Progress(ExtractProgressKind kind, int64_t count, int64_t step, int64_t position) = 0;
    // Lets the user interface run between pieces of work.
    virtual void PumpMessages() = 0;
    // Waits while keeping the user interface alive.
    virtual void Wait(int milliseconds) = 0;
    // Milliseconds from some fixed point, for the extraction time.
    virtual int64_t Ticks() = 0;
    virtual void DebugLine(const std::string& text) = 0;
    // A debug line led by the process id (text begins with a blank); plain DebugLine unless
    // the host knows its process.
    virtual void TraceLine(const std::string& text);

    // The disk request (OK/Cancel); true when the user chose OK. `text` is already complete.
    virtual bool AskForDisk(const std::string& text, const std::string& caption, const std::string& buttons,
                            int charset) = 0;
    // An error box with the default caption; `text` uses the message-box mark-up.
    virtual void ShowError(const std::string& text) = 0;
    virtual void EjectDisk(const std::string& pathOnDrive) = 0;
    virtual void RegisterAutoPlayCancel() = 0;

    virtual bool PathExists(const std::string& path) = 0;
    // Creates the folder with all missing parents; false when it does not exist afterwards.
    virtual bool CreateFolderTree(const std::string& folder) = 0;
    // `folder` + separator + `name`.
    virtual std::string JoinPath(const std::string& folder, const std::string& name) = 0;
    // Opens a file of the target folder for writing without ever following a link (see
    // OpenNoFollow); empty with `refusal` set when the name must not be written.
    virtual std::unique_ptr<WriteTarget> OpenOutput(const std::string& path, WriteMode mode,
                                                    std::string& refusal) = 0;
    virtual int64_t FileSize(const std::string& path) = 0;
    virtual double DiskFreeBytes(const std::string& path) = 0;
    // The text of the last system error, for error boxes.
    virtual std::string LastErrorText() = 0;
};

struct ExtractRequest {
    std::string PackagePath;    // first volume
    std::string TargetFolder;
    std::string AgentFileName;  // when not empty: write the update-agent copy under this name
    bool ForcePrompt = false;
    int Charset = 0;
    std::string ButtonTexts;
    std::string DiskCaption;
    std::string DiskPrompt;     // contains "<DISK_NUM>"
    int64_t MaxBytes = 0;       // when above 0: stop before writing more than this in all
    // Where failed writes are counted (records the size limit cut off are not failures); only
    // the failure that makes the count 1 shows an error box. The caller keeps the count for as
    // long as one box is enough: the launcher for its whole process, so that a later
    // extraction of the same run shows none. Null: this extraction counts alone, from 0.
    int* FailureCount = nullptr;
};

struct ExtractResult {
    std::string RunName;        // the name-header field that carried "*"
    bool RunFileWritten = false;  // every record of the run name's file was stored in full
    bool ChecksumOk = false;    // verdict of the last volume examined
    bool PackageFound = false;  // the first volume carries the package signature
    std::vector<int> SkippedVolumes;  // volumes without the package signature: not extracted
    bool Declined = false;      // the user declined a disk request
    bool SizeLimitReached = false;  // MaxBytes would have been passed: extraction stopped
    std::string AgentCopyError;  // why the agent copy was not written; empty when it was
    int64_t BytesWritten = 0;   // file contents and agent copy
    int FilesWritten = 0;       // records stored in full
    int FilesFailed = 0;        // records refused or not stored in full
    PackageDamage Damage = PackageDamage::kNone;  // extraction stopped there when not kNone
    std::string DamageText;
};

// Writes every file record of the package into the target folder. At a damaged compressed
// record or a record cut off by its volume's end it stops and says so in Damage; files written
// so far stay.
ExtractResult ExtractPackage(const ExtractRequest& request, ExtractHost& host);
// ExtractPackage for callers that treat both kinds of damage alike: `damage` receives its text
// and the result of a damaged package is empty (no run name, checksum not OK).
ExtractResult ExtractPackageOrDamage(const ExtractRequest& request, ExtractHost& host, std::string& damage);

// Volume n of a package whose first volume is at `firstVolume`: the base name (without a final
// ".001") + "." + n as three digits.
std::string VolumePath(const std::string& firstVolume, int volume);
// The first volume that the builder writes beside a launcher that relaunches from the work
// folder (CopyToTempFirst): the launcher's path + ".001". (Without that file the copy reads the
// launcher itself, the first volume of a set cut by size.)
std::string RelaunchFirstVolume(const std::string& launcherPath);
// Whether a path names a first volume by its ending (".001"), which VolumePath drops.
bool IsFirstVolumeName(const std::string& path);
