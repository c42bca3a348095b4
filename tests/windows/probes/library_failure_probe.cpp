// A program built like launcher.exe (without exceptions, with its library failure handlers)
// that runs into one failure of the C++ library, chosen by its argument, and then returns 0.
// The test reads the exit code: 3 when the failure ended the program, as it must.
#include <cstring>
#include <new>
#include <string>

int main(int argc, char** argv) {
    const char* failure = argc > 1 ? argv[1] : "";
    volatile std::size_t position = 5;
    if (std::strcmp(failure, "range") == 0) {
        std::string text = "abc";
        text.at(position);
    } else if (std::strcmp(failure, "length") == 0) {
        std::string text;
        text.reserve(text.max_size() + position);
    } else if (std::strcmp(failure, "memory") == 0) {
        // Almost 2 GB in one block: more than a 32-bit process's address space has free.
        char* block = new char[static_cast<std::size_t>(0x7FF00000u) - position];
        return block[0];
    } else if (std::strcmp(failure, "nothrow") == 0) {
        // The nothrow form answers with null instead of ending the program.
        char* block = new (std::nothrow) char[static_cast<std::size_t>(0x7FF00000u) - position];
        return block == nullptr ? 4 : 5;
    }
    return 0;
}
