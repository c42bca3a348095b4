/*
 * Runs a hidden top-level window on a thread of its own and hands each message to a handler.
 * DebugViewer and Listener each pass a handler that keeps one registered message and stores its
 * data under a mutex; the test thread reads copies. The constructor starts the thread, which
 * registers the class, creates the window and signals an event. The constructor waits up to 10 s
 * on that event, so Handle can be null. The destructor posts WM_CLOSE and joins the thread, whose
 * loop ends when WM_DESTROY posts quit.
 */
#include "message_window.h"

#include "foundation/unique_window_win32.h"
#include "polling.h"

MessageWindow::MessageWindow(const std::string& className, Handler handler)
    : className_(className), handler_(std::move(handler)), ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this] { Run(); });
    WaitForSingleObject(ready_.Get(), 10000);
}

MessageWindow::~MessageWindow() {
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    if (thread_.joinable()) thread_.join();
}

LRESULT CALLBACK MessageWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The owning object is stored from WM_NCCREATE on; messages that arrive earlier find null and
    // go straight to DefWindowProcA.
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<MessageWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    if (self && message != WM_NCCREATE && self->handler_(window, message, wParam, lParam)) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

void MessageWindow::Run() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className_.c_str();
    const UniqueWindowClass registration(windowClass);
    window_ = CreateWindowExA(0, className_.c_str(), "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, instance, this);
    SetEvent(ready_.Get());
    MSG message;
    // A failed CreateWindowExA leaves window_ null and ends the thread at once.
    while (window_ && GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// In the class, the mutex, the piece list and message_ are declared before window_, so they are
// ready before the window thread can call the handler.
DebugViewer::DebugViewer()
    : message_(RegisterWindowMessageA(".V_DebugMsg.")),
      window_(".VDebug.", [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
          if (message != message_) return false;
          char piece[1024] = {};
          // lParam names a global atom whose name is the text piece, copied with the returned
          // length; wParam is kept as the sender.
          UINT length = GlobalGetAtomNameA(static_cast<ATOM>(lParam), piece, sizeof piece);
          std::lock_guard<std::mutex> lock(mutex_);
          pieces_.push_back({wParam, std::string(piece, length)});
          return true;
      }) {}

std::vector<DebugViewer::Piece> DebugViewer::Pieces() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pieces_;
}

std::string DebugViewer::Text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    for (const Piece& piece : pieces_) text += piece.Text;
    return text;
}

void DebugViewer::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pieces_.clear();
}

bool DebugViewer::WaitFor(const std::string& part, DWORD timeoutMs) const {
    return WaitUntil([&] { return Text().find(part) != std::string::npos; }, timeoutMs);
}

int DebugViewer::Count(const std::string& part) const {
    std::string text = Text();
    int count = 0;
    // Searching again from one past each match counts overlaps, so "aa" in "aaa" counts 2.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

Listener::Listener(UINT message)
    : message_(message), window_("VellumTestListener", [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
          if (message != message_) return false;
          std::lock_guard<std::mutex> lock(mutex_);
          received_.emplace_back(wParam, lParam);
          return true;
      }) {}

std::vector<std::pair<WPARAM, LPARAM>> Listener::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

bool Listener::WaitForCount(size_t count, DWORD timeoutMs) const {
    return WaitUntil([&] { return Received().size() >= count; }, timeoutMs);
}

