// Where launcher.exe's process starts, in place of the C runtime's start-up code. The launcher
// needs only what that code does for a program like it: the floating-point unit set as MinGW
// programs start, the runtime told that this is a windowed program, the static objects built,
// and at the end the runtime's exit (the static objects' destructors in reverse order, open
// streams flushed). What the rest of the start-up brings (arguments split into argv, thread
// local storage, relocations of imported data, its exception filter) the launcher does not use,
// and its code and tables were 11 KB of the file.
#include <windows.h>

#include <cstdlib>

#include "launcher/main_win32.h"

extern "C" {
// The compiler's runner of the static constructors (libgcc's convention on Windows); it hands
// their destructors to atexit.
void __main();
// The runtime's type of program, for how it reports its own errors.
void __cdecl __set_app_type(int type);
}

namespace {
constexpr int kWindowedProgram = 2;
}  // namespace

// Static destructors go to the runtime's list of functions run by exit(), as in every program
// built with the C runtime's start-up.
extern "C" int atexit(void (*function)()) {
    return _onexit(reinterpret_cast<_onexit_t>(function)) != nullptr ? 0 : -1;
}

// The stack is aligned on entry as the compiler expects; Windows gives only 4 bytes.
extern "C" __attribute__((force_align_arg_pointer)) void __stdcall LauncherProcessStart() {
    // Extended precision and every exception masked, as MinGW's start-up leaves the unit.
    asm volatile("fninit");
    __set_app_type(kWindowedProgram);
    __main();
    std::exit(RunLauncher());
}
