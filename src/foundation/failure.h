// The exception this code throws: a message, caught as std::exception. It keeps its text in our
// own string, so throwing it does not pull the library's second (reference-counted) string
// implementation that std::runtime_error carries into the launcher.
#pragma once
#include <exception>
#include <string>

class Failure : public std::exception {
public:
    explicit Failure(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};
