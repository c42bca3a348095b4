// A fresh folder for one test's files, removed with everything in it afterwards.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "support/file_text.h"

class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("vellum_unit_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Writes bytes to a new file in the folder and returns its path; a fixture that cannot be
    // written fails the test.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = File(name);
        EXPECT_TRUE(WriteFileText(path, bytes)) << "cannot write the fixture " << path;
        return path;
    }

private:
    std::filesystem::path path_;
};
