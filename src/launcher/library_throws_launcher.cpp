// The C++ library's throw helpers, for launcher.exe alone. The library's own versions throw its
// std::logic_error family, whose messages live in a second, reference-counted string
// implementation: about 45 KB of the launcher for exceptions nobody here catches by type. These
// throw the same failures as Failure (caught as std::exception, with the library's message) and
// std::bad_alloc as before.
#include <exception>
#include <new>
#include <typeinfo>
#include <string>

#include "foundation/failure.h"

namespace std {

void __throw_bad_alloc() {
    throw std::bad_alloc();
}
void __throw_bad_array_new_length() {
    throw std::bad_array_new_length();
}
void __throw_length_error(const char* what) {
    throw Failure(what);
}
void __throw_logic_error(const char* what) {
    throw Failure(what);
}
void __throw_out_of_range(const char* what) {
    throw Failure(what);
}
// The format's arguments (positions and sizes) are left out of the message.
void __throw_out_of_range_fmt(const char* format, ...) {
    throw Failure(format);
}
void __throw_invalid_argument(const char* what) {
    throw Failure(what);
}
void __throw_runtime_error(const char* what) {
    throw Failure(what);
}
void __throw_range_error(const char* what) {
    throw Failure(what);
}
void __throw_domain_error(const char* what) {
    throw Failure(what);
}
void __throw_overflow_error(const char* what) {
    throw Failure(what);
}
void __throw_underflow_error(const char* what) {
    throw Failure(what);
}
void __throw_bad_cast() {
    throw std::bad_cast();
}
void __throw_bad_typeid() {
    throw std::bad_typeid();
}
void __throw_bad_exception() {
    throw std::bad_exception();
}
void __throw_bad_function_call() {
    throw Failure("bad_function_call");
}
void __throw_system_error(int code) {
    throw Failure("system error " + std::to_string(code));
}

}  // namespace std
