// System information and small system services: user and machine names, the last error
// as text, screen metrics, shell open, run-time library entries, the developer switch and
// the AutoPlay cancel message.
#pragma once
#include <windows.h>

#include <string>

#include "foundation/unique_module_win32.h"

// "HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows NT\CurrentVersion" on NT-family systems,
// "...\Windows\CurrentVersion" on the others.
std::string WindowsVersionKey();
// RegisteredOwner of WindowsVersionKey (default: UserName), trimmed.
std::string RegisteredOwner();
// RegisteredOrganization of WindowsVersionKey (default: empty), trimmed.
std::string RegisteredOrganization();
// Names of the user, the computer and the user's account domain, trimmed; empty on failure.
std::string UserName();
std::string ComputerName();
std::string UserDomain();

// The system's message for an error code, without trailing line ends, blanks and full stops.
std::string SystemErrorText(DWORD code);
// SystemErrorText of the calling thread's last error; a fixed "Error Reading ..." text when
// the code does not fit a signed 32-bit value.
std::string LastSystemErrorText();

// The decimal separator of the user's locale; '.' when it is not one single byte (Windows
// lets a user set up to three characters, and FloatText writes one).
char UserDecimalSeparator();

// Vertical pixels per logical inch of the screen, read once.
int ScreenDpi();
// points * dpi / 72, rounded.
int PointsToPixels(int points);
// Top-left corner that puts a width x height rectangle in the middle of the desktop work
// area (halves rounded toward zero).
void CenterInWorkArea(int width, int height, int& left, int& top);

// Opens a file with its default verb (parameters may be empty); true when the shell
// accepted it.
bool ShellOpen(const std::string& file, const std::string& parameters, int showCommand);
// Loads the library into module and returns the entry's address; nullptr when the library
// or the entry is missing.
FARPROC GetLibraryProc(const std::string& library, const std::string& entry,
                       UniqueModule& module);

// The value of the environment variable "DVX" that turns on the developer details.
inline constexpr char kDeveloperCode[] = "417";
// Whether DVX holds the developer code; read once per process.
bool DeveloperMode();

// on: registers "QueryCancelAutoPlay" and keeps its number; off: forgets it.
void RegisterAutoPlayCancel(bool on);
// The kept "QueryCancelAutoPlay" message number, 0 when none. A window procedure answers
// TRUE to it to cancel the shell's AutoPlay of an inserted disk.
UINT AutoPlayCancelMessage();
