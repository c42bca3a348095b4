// Runs a vpack command in-process with an argument vector, as a user would type it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

inline int RunVpack(int (*command)(int, char**), std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return command(static_cast<int>(args.size()), argv.data());
}

struct Captured {
    int Code;
    std::string Out, Err;
};

inline Captured RunCaptured(int (*command)(int, char**), std::vector<std::string> args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = RunVpack(command, std::move(args));
    std::string out = testing::internal::GetCapturedStdout();
    return {code, out, testing::internal::GetCapturedStderr()};
}
