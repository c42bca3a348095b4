// Owns a directory search (FindFirstFileA) and closes it on every path.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

struct FindCloser {
    void operator()(HANDLE search) const { FindClose(search); }
};
using UniqueFind = std::unique_ptr<void, FindCloser>;

// The search for pattern with its first entry in found; empty when nothing matches.
inline UniqueFind FindFirst(const std::string& pattern, WIN32_FIND_DATAA& found) {
    const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    return UniqueFind(search == INVALID_HANDLE_VALUE ? nullptr : search);
}
