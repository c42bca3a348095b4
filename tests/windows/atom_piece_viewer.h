// A stand-in for the debug viewer: a top-level window of class ".VDebug." on a thread of its
// own that records every ".V_DebugMsg." message it receives, piece by piece, with the
// sender number and the text of the atom the message names.
#pragma once
#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

class AtomPieceViewer {
public:
    struct Piece {
        WPARAM Sender;
        std::string Text;
    };

    AtomPieceViewer();
    ~AtomPieceViewer();
    AtomPieceViewer(const AtomPieceViewer&) = delete;
    AtomPieceViewer& operator=(const AtomPieceViewer&) = delete;

    bool Running() const { return window_ != nullptr; }
    std::vector<Piece> Pieces() const;
    // All pieces joined.
    std::string Text() const;
    void Clear();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Run();

    mutable std::mutex mutex_;
    std::vector<Piece> pieces_;
    UINT message_;
    HWND window_ = nullptr;
    HANDLE ready_;
    std::thread thread_;
};
