// Owns an open registry key and closes it on every path.
#pragma once
#include <windows.h>

class UniqueRegKey {
public:
    UniqueRegKey() = default;
    ~UniqueRegKey() { Reset(); }
    UniqueRegKey(const UniqueRegKey&) = delete;
    UniqueRegKey& operator=(const UniqueRegKey&) = delete;

    HKEY Get() const { return key_; }
    // For the functions that open or create a key into an HKEY*: closes the key held before.
    HKEY* Receive() {
        Reset();
        return &key_;
    }
    void Reset() {
        if (key_ != nullptr) RegCloseKey(key_);
        key_ = nullptr;
    }

private:
    HKEY key_ = nullptr;
};
