// What the C++ library would throw, for launcher.exe alone. The launcher is built without
// exceptions: its own code reports failures as values, and the library's rare failures (a
// length past its limit, memory exhausted) end the program with a debug line and exit code 3,
// as an uncaught exception did, without carrying the unwinder, the exception tables and the
// library's exception classes into the image.
#include <windows.h>

#include <cstdlib>
#include <new>

#include "foundation/debug_output_win32.h"

namespace {

constexpr UINT kLibraryFailureExitCode = 3;

[[noreturn]] void EndProgram(const char* what) {
    // The line is built only once: a failure while writing it must not come back here.
    static bool ending = false;
    if (!ending) {
        ending = true;
        DebugWrite(std::string("Library failure, the program ends: ") + what);
    }
    ExitProcess(kLibraryFailureExitCode);
}

[[noreturn]] void EndForMemory() {
    // Nothing is allocated on the way out: there is no memory for it.
    OutputDebugStringA("Out of memory, the program ends");
    ExitProcess(kLibraryFailureExitCode);
}

void* Allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) EndForMemory();
    return block;
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace std {

void __throw_bad_alloc() {
    EndForMemory();
}
void __throw_bad_array_new_length() {
    EndForMemory();
}
void __throw_length_error(const char* what) {
    EndProgram(what);
}
void __throw_logic_error(const char* what) {
    EndProgram(what);
}
void __throw_out_of_range(const char* what) {
    EndProgram(what);
}
// The format's arguments (positions and sizes) are left out of the message.
void __throw_out_of_range_fmt(const char* format, ...) {
    EndProgram(format);
}
void __throw_invalid_argument(const char* what) {
    EndProgram(what);
}
void __throw_runtime_error(const char* what) {
    EndProgram(what);
}
void __throw_range_error(const char* what) {
    EndProgram(what);
}
void __throw_domain_error(const char* what) {
    EndProgram(what);
}
void __throw_overflow_error(const char* what) {
    EndProgram(what);
}
void __throw_underflow_error(const char* what) {
    EndProgram(what);
}
void __throw_bad_cast() {
    EndProgram("bad_cast");
}
void __throw_bad_typeid() {
    EndProgram("bad_typeid");
}
void __throw_bad_exception() {
    EndProgram("bad_exception");
}
void __throw_bad_function_call() {
    EndProgram("bad_function_call");
}
void __throw_system_error(int) {
    EndProgram("system_error");
}

}  // namespace std

// The launcher never prints an exception's type on termination; replacing the library's
// verbose handler keeps its name demangler (some 46 KB) out of the image.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    ExitProcess(kLibraryFailureExitCode);
}
}  // namespace __gnu_cxx
