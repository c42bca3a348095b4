// Owns a GDI object (font, brush, ...) and deletes it on every path.
#pragma once
#include <windows.h>

#include <utility>

// Holds one GDI object of the given handle type, deleted through DeleteObject when replaced or
// when the owner is destroyed.
template <typename Object>
class UniqueGdiObject {
public:
    UniqueGdiObject() = default;
    explicit UniqueGdiObject(Object object) : object_(object) {}
    ~UniqueGdiObject() { Reset(); }
    // Moving empties the source, so exactly one owner deletes the object.
    UniqueGdiObject(UniqueGdiObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    UniqueGdiObject& operator=(UniqueGdiObject&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.object_, nullptr));
        return *this;
    }
    UniqueGdiObject(const UniqueGdiObject&) = delete;
    UniqueGdiObject& operator=(const UniqueGdiObject&) = delete;

    Object Get() const { return object_; }
    bool Valid() const { return object_ != nullptr; }
    // Deletes the held object before storing the new one; called with no argument it just empties
    // the owner.
    void Reset(Object object = nullptr) {
        if (object_ != nullptr) DeleteObject(object_);
        object_ = object;
    }

private:
    Object object_ = nullptr;
};

using UniqueFont = UniqueGdiObject<HFONT>;
using UniqueBrush = UniqueGdiObject<HBRUSH>;
