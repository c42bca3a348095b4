// Windows that the tests run on a thread of their own, as the other programs would: the debug
// viewer that receives the launcher's trace lines, and a listener that records messages.
#pragma once
#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/unique_handle_win32.h"

// A top-level window of a given class on its own thread. The handler sees every message and
// returns true when it handled one (its result is then 0).
class MessageWindow {
public:
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;
    MessageWindow(const std::string& className, Handler handler);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    HWND Handle() const { return window_; }

private:
    static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
    void Run();
    std::string className_;
    Handler handler_;
    HWND window_ = nullptr;
    UniqueHandle ready_;
    std::thread thread_;
};

// Receives the launcher's debug output: a window of class ".VDebug." that reads each piece
// from the global atom named in the ".V_DebugMsg." message.
class DebugViewer {
public:
    struct Piece {
        WPARAM Sender;
        std::string Text;
    };
    DebugViewer();
    bool Running() const { return window_.Handle() != nullptr; }
    // Every piece received so far, and all of them joined.
    std::vector<Piece> Pieces() const;
    std::string Text() const;
    void Clear();
    // Waits until the text holds `part` (true) or the time is up (false).
    bool WaitFor(const std::string& part, DWORD timeoutMs = 15000) const;
    // Number of times `part` occurs in the text so far.
    int Count(const std::string& part) const;

private:
    mutable std::mutex mutex_;
    std::vector<Piece> pieces_;
    UINT message_;
    MessageWindow window_;
};

// Records the (wParam, lParam) pairs of one message number posted to it.
class Listener {
public:
    explicit Listener(UINT message);
    HWND Handle() const { return window_.Handle(); }
    UINT Message() const { return message_; }
    std::vector<std::pair<WPARAM, LPARAM>> Received() const;
    bool WaitForCount(size_t count, DWORD timeoutMs = 15000) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<WPARAM, LPARAM>> received_;
    UINT message_;
    MessageWindow window_;
};
