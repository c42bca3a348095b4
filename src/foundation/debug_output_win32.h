// The debug output: trace lines that go to the standard output (when the process has one),
// to a running debug viewer (a top-level window of class ".VDebug." that receives each
// piece of text as a global atom with the registered message ".V_DebugMsg.") and, in the
// file modes, to C:\ProgramData\_vdebug.txt. Writing never fails towards the caller.
#pragma once
#include <string>

// 0: viewer only, 1: file only, 2: file and viewer, anything else: nothing. Chosen when
// the launcher is built (-DVELLUM_DEBUG_MODE=n).
#ifndef VELLUM_DEBUG_MODE
#define VELLUM_DEBUG_MODE 0
#endif
inline constexpr int kDebugMode = VELLUM_DEBUG_MODE;
// Passed to the viewer as wParam so that it can tell senders apart.
inline constexpr unsigned kDebugSender = 1;
inline constexpr char kDebugFile[] = "C:\\ProgramData\\_vdebug.txt";
inline constexpr char kDebugViewerClass[] = ".VDebug.";
inline constexpr char kDebugViewerMessage[] = ".V_DebugMsg.";

// Writes text followed by CR LF as one line.
void DebugWrite(const std::string& text);
// Writes text as it is, without a line end.
void DebugWriteRaw(const std::string& text);
// Writes the process id in decimal, then text (which should begin with a blank), as one line.
void TraceLine(const std::string& text);
// Writes " --- routine() --- extra --- message" (the extra part only when not empty).
void DebugException(const std::string& routine, const std::string& extra,
                    const std::string& message);

// The channel behind the debug output with an explicit mode and file, for tools and tests:
// in modes 1 and 2 appends text with normalised line ends to file, in modes 0 and 2 hands
// it to the viewer. Not written to the standard output.
void DebugChannelWrite(const std::string& text, int mode, const std::string& file);
