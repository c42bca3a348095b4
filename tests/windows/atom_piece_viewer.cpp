/*
 * Records each message registered under the name the viewer uses as one Piece, on a window that
 * runs on a dedicated thread. The constructor starts Run on that thread and waits for ready_. Run
 * registers the class, creates the window with this as its creation parameter, signals ready_ and
 * pumps messages until WM_QUIT. Procedure appends pieces under mutex_. Pieces, Text and Clear take
 * the same lock from the test thread. The destructor closes the window and joins the thread.
 */
#include "atom_piece_viewer.h"

namespace {

constexpr char kViewerClass[] = ".VDebug.";

}  // namespace

AtomPieceViewer::AtomPieceViewer()
    : message_(RegisterWindowMessageA(".V_DebugMsg.")),
      ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this] { Run(); });
    // Run sets ready_ whether or not the window was created, so afterwards Running() tells which
    // happened. The wait gives up after 15 s.
    WaitForSingleObject(ready_, 15000);
}

AtomPieceViewer::~AtomPieceViewer() {
    // DefWindowProcA turns WM_CLOSE into destroying the window, and WM_DESTROY posts the quit that
    // ends Run's loop, so the join below can return.
    if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
    if (thread_.joinable()) thread_.join();
    CloseHandle(ready_);
}

std::vector<AtomPieceViewer::Piece> AtomPieceViewer::Pieces() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pieces_;
}

std::string AtomPieceViewer::Text() const {
    std::string text;
    for (const Piece& piece : Pieces()) text += piece.Text;
    return text;
}

void AtomPieceViewer::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pieces_.clear();
}

LRESULT CALLBACK AtomPieceViewer::Procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    // WM_NCCREATE carries the this pointer that Run passes as the creation parameter. Storing it
    // lets every later message find the object, while earlier messages see null.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<AtomPieceViewer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self != nullptr && message == self->message_) {
        // The atom lives only until the sender's SendMessage returns: read it now.
        char text[256] = {};
        // The length excludes the terminator, and a longer name is cut to fit the 256 bytes. A
        // failed lookup returns 0 and is recorded as an empty piece.
        const UINT length = GlobalGetAtomNameA(static_cast<ATOM>(lParam), text, sizeof text);
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->pieces_.push_back({wParam, std::string(text, length)});
        return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

void AtomPieceViewer::Run() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &AtomPieceViewer::Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kViewerClass;
    // Only a class registered by this call is unregistered at the end.
    const bool registered = RegisterClassA(&windowClass) != 0;
    window_ = CreateWindowExA(0, kViewerClass, "Vellum test viewer", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                              100, nullptr, nullptr, instance, this);
    SetEvent(ready_);
    if (window_ != nullptr) {
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    if (registered) UnregisterClassA(kViewerClass, instance);
}
