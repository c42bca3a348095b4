#include "foundation/debug_output_win32.h"

#include <windows.h>

#include "foundation/debug_text.h"
#include "foundation/file_io_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_atom_win32.h"

namespace {

// Serialises writers, so that lines from different threads never interleave.
class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&section_); }
    ~CriticalSection() { DeleteCriticalSection(&section_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    void Enter() { EnterCriticalSection(&section_); }
    void Leave() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

class SectionLock {
public:
    explicit SectionLock(CriticalSection& section) : section_(section) { section_.Enter(); }
    ~SectionLock() { section_.Leave(); }
    SectionLock(const SectionLock&) = delete;
    SectionLock& operator=(const SectionLock&) = delete;

private:
    CriticalSection& section_;
};

CriticalSection& OutputLock() {
    // Made on first use and never destroyed: objects torn down at exit may still trace.
    static CriticalSection* const lock = new CriticalSection;
    return *lock;
}

UINT ViewerMessage() {
    static const UINT message = RegisterWindowMessageA(kDebugViewerMessage);
    return message;
}

void WriteToStandardOutput(const std::string& text) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void HandToViewer(const std::string& text) {
    const HWND viewer = FindWindowA(kDebugViewerClass, nullptr);
    if (viewer == nullptr)
        return;
    // The viewer reads the atom's text while it handles the message, so the atom can go
    // as soon as the send returns.
    for (const std::string& piece : SplitViewerPieces(text)) {
        const UniqueGlobalAtom atom(piece);
        if (atom.Get() != 0)
            SendMessageA(viewer, ViewerMessage(), kDebugSender, atom.Get());
    }
}

// A trace line that cannot be written is lost without a word: it must never disturb the program.
void ToChannel(const std::string& text, int mode, const std::string& file) {
    if (mode == 1 || mode == 2)
        AppendToFile(file, NormaliseLineEnds(text), 0);
    if (mode == 0 || mode == 2)
        HandToViewer(text);
}

void Write(const std::string& text) {
    const SectionLock lock(OutputLock());
    WriteToStandardOutput(text);
    ToChannel(text, kDebugMode, kDebugFile);
}

}  // namespace

void DebugWrite(const std::string& text) {
    Write(text + "\r\n");
}

void DebugWriteRaw(const std::string& text) {
    if (!text.empty())
        Write(text);
}

void TraceLine(const std::string& text) {
    DebugWrite(IntText(static_cast<int64_t>(GetCurrentProcessId())) + text);
}

void DebugException(const std::string& routine, const std::string& extra,
                    const std::string& message) {
    DebugWrite(DebugExceptionText(routine, extra, message));
}

void DebugChannelWrite(const std::string& text, int mode, const std::string& file) {
    const SectionLock lock(OutputLock());
    ToChannel(text, mode, file);
}
