// A registry value that a test changes, put back as it was when the test ends.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/unique_reg_key_win32.h"

// A value (under HKEY_CURRENT_USER unless another root is given) that a test changes; what it
// held is put back at the end.
class SavedRegistryValue {
public:
    // The value is read in two queries, first for its size only and then for its bytes; a missing
    // key or value leaves existed_ false, so the destructor deletes whatever the test made.
    SavedRegistryValue(const std::string& key, const std::string& name, HKEY root = HKEY_CURRENT_USER)
        : root_(root), key_(key), name_(name) {
        UniqueRegKey open;
        if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_QUERY_VALUE, open.Receive()) != ERROR_SUCCESS) return;
        DWORD size = 0;
        if (RegQueryValueExA(open.Get(), name_.c_str(), nullptr, &type_, nullptr, &size) != ERROR_SUCCESS) return;
        bytes_.resize(size);
        existed_ = RegQueryValueExA(open.Get(), name_.c_str(), nullptr, &type_, reinterpret_cast<BYTE*>(bytes_.data()),
                                    &size) == ERROR_SUCCESS;
        // Trims to the size the second query actually returned.
        bytes_.resize(size);
    }
    ~SavedRegistryValue() {
        // The old type and raw bytes go back unchanged.
        if (existed_) Write(type_, bytes_);
        else Remove();
    }
    SavedRegistryValue(const SavedRegistryValue&) = delete;
    SavedRegistryValue& operator=(const SavedRegistryValue&) = delete;

    // REG_SZ is stored with its terminating null, so "abc" is written as 4 bytes.
    void Set(const std::string& text) { Write(REG_SZ, std::string(text.c_str(), text.size() + 1)); }
    void Remove() {
        UniqueRegKey open;
        if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_SET_VALUE, open.Receive()) == ERROR_SUCCESS)
            RegDeleteValueA(open.Get(), name_.c_str());
    }

private:
    // Makes the key if it is missing; a failed ASSERT_EQ returns from Write alone, the failure
    // still being recorded, even when Write runs from the destructor.
    void Write(DWORD type, const std::string& bytes) {
        UniqueRegKey open;
        ASSERT_EQ(RegCreateKeyExA(root_, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, open.Receive(),
                                  nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(open.Get(), name_.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }

    HKEY root_;
    std::string key_, name_;
    // True only when the second read succeeded.
    bool existed_ = false;
    DWORD type_ = REG_NONE;
    std::string bytes_;
};
