// Owns a window, destroyed on every path unless it is gone already, and a registered window
// class, unregistered on every path (after its windows, which must be gone by then).
#pragma once
#include <windows.h>

#include <string>
#include <utility>

class UniqueWindow {
public:
    UniqueWindow() = default;
    explicit UniqueWindow(HWND window) : window_(window) {}
    ~UniqueWindow() { Reset(); }
    UniqueWindow(UniqueWindow&& other) noexcept : window_(std::exchange(other.window_, nullptr)) {}
    UniqueWindow& operator=(UniqueWindow&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.window_, nullptr));
        return *this;
    }
    UniqueWindow(const UniqueWindow&) = delete;
    UniqueWindow& operator=(const UniqueWindow&) = delete;

    HWND Get() const { return window_; }
    // A window can end on its own (closed by the user, or with its owner), so only one that
    // still exists is destroyed.
    void Reset(HWND window = nullptr) {
        if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
        window_ = window;
    }

private:
    HWND window_ = nullptr;
};

class UniqueWindowClass {
public:
    // Registers the class; one that cannot be registered (say it is registered already) is
    // not unregistered either.
    explicit UniqueWindowClass(const WNDCLASSA& windowClass)
        : instance_(windowClass.hInstance),
          name_(windowClass.lpszClassName),
          registered_(RegisterClassA(&windowClass) != 0) {}
    ~UniqueWindowClass() {
        if (registered_) UnregisterClassA(name_.c_str(), instance_);
    }
    UniqueWindowClass(const UniqueWindowClass&) = delete;
    UniqueWindowClass& operator=(const UniqueWindowClass&) = delete;

private:
    HINSTANCE instance_;
    std::string name_;
    bool registered_;
};

// The class of a box-like window: redrawn whole when resized, double clicks, the arrow cursor,
// the button face behind its controls.
inline WNDCLASSA BoxWindowClass(HINSTANCE instance, WNDPROC procedure, const char* name) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    return windowClass;
}
