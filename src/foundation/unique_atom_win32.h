// Owns a global atom that this process added and deletes it on every path, unless another
// program has deleted it first (an engine says "completed" that way).
#pragma once
#include <windows.h>

#include <string>
#include <utility>

class UniqueGlobalAtom {
public:
    // Adds the atom, or one more reference to it; Get() is 0 when it could not be added.
    explicit UniqueGlobalAtom(std::string name) : name_(std::move(name)), atom_(GlobalAddAtomA(name_.c_str())) {}
    ~UniqueGlobalAtom() { Reset(); }
    UniqueGlobalAtom(const UniqueGlobalAtom&) = delete;
    UniqueGlobalAtom& operator=(const UniqueGlobalAtom&) = delete;

    ATOM Get() const { return atom_; }
    // Whether an atom of this name is still in the table. Looked up by name: once deleted, the
    // number may already stand for another text.
    bool Present() const { return GlobalFindAtomA(name_.c_str()) != 0; }
    // Deletes this process's reference now, if the atom is still there.
    void Reset() {
        if (std::exchange(atom_, 0) == 0) return;
        const ATOM found = GlobalFindAtomA(name_.c_str());
        if (found != 0) GlobalDeleteAtom(found);
    }

private:
    std::string name_;
    ATOM atom_;
};
