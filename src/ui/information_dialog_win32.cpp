/*
 * Shows a text in a resizable window with its own message loop, run on the caller's thread until
 * the window is destroyed. Only one dialog is kept at a time: ShowDialog resets a single static
 * DialogState, and the window procedure reads that state to place the children, paint the button
 * band and open the link. Links are checked by LinkRefusal before any button is made or any shell
 * call happens. A refused link is written to the debug output and otherwise ignored. Fonts, the
 * window class and the rich-edit module are owned by ShowDialog's locals and are released when its
 * loop ends.
 */
#include "ui/information_dialog_win32.h"

#include <richedit.h>

#include <cstring>

#include "foundation/debug_output_win32.h"
#include "foundation/system_info_win32.h"
#include "foundation/unique_dc_win32.h"
#include "foundation/unique_gdi_object_win32.h"
#include "foundation/unique_module_win32.h"
#include "foundation/unique_window_win32.h"
#include "ui/information_rules.h"

namespace {

constexpr char kDialogClass[] = "VRichEditBox";
constexpr int kButtonId = 1;
constexpr int kTextCellHeight = 15;

// One dialog at a time: what its window procedure needs.
struct DialogState {
    std::string Link;
    HWND Text = nullptr, Button = nullptr;
    bool Done = false;
};

// A function-local static, so every call reaches the same state. ShowDialog overwrites it before
// each dialog, which is why only one dialog can run at once.
DialogState& CurrentDialog() {
    static DialogState state;
    return state;
}

// Called on every WM_SIZE and once before the window is shown. The text shrinks to leave room for
// the band only when a link exists, and the button is moved only if one was created.
void LayOut(HWND dialog) {
    DialogState& state = CurrentDialog();
    RECT client;
    GetClientRect(dialog, &client);
    const InformationLayout layout = LayOutInformation(client.right, client.bottom, !state.Link.empty());
    MoveWindow(state.Text, layout.Text.X, layout.Text.Y, layout.Text.Width, layout.Text.Height, TRUE);
    if (state.Button)
        MoveWindow(state.Button, layout.Button.X, layout.Button.Y, layout.Button.Width, layout.Button.Height, TRUE);
}

// Clears the whole client area first. With a link, it then draws a one-pixel dark line at BandTop
// and fills everything below it with the button face colour, matching where LayOut put the button.
void Paint(HWND dialog) {
    PaintDc dc(dialog);
    RECT client;
    GetClientRect(dialog, &client);
    FillRect(dc.Get(), &client, GetSysColorBrush(COLOR_WINDOW));
    if (CurrentDialog().Link.empty()) return;
    const InformationLayout layout = LayOutInformation(client.right, client.bottom, true);
    RECT line{0, layout.BandTop, client.right, layout.BandTop + 1};
    FillRect(dc.Get(), &line, GetSysColorBrush(COLOR_3DDKSHADOW));
    RECT band{0, layout.BandTop + 1, client.right, client.bottom};
    FillRect(dc.Get(), &band, GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        LayOut(dialog);
        return 0;
    case WM_PAINT:
        Paint(dialog);
        return 0;
    case WM_COMMAND:
        // Only a click on the link button counts. The close is posted, not performed here;
        // DefWindowProc then destroys the window, and WM_DESTROY sets Done, which ends
        // ShowDialog's loop.
        if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) {
            OpenInformationLink(CurrentDialog().Link);
            PostMessageA(dialog, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_DESTROY:
        CurrentDialog().Done = true;
        break;
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
}

// The text goes in as plain text: set as a window text, one beginning "{\rtf" would be read as
// rich text, with its formatting and embedded objects.
struct TextSource {
    const std::string* Text;
    size_t Offset;
};

// A stream callback for EM_STREAMIN, called repeatedly until it reports zero bytes read. For
// example, a 10000-byte text read in 4096-byte buffers yields 4096, 4096, 1808 and then 0.
// Returning 0 tells the control that no error occurred.
DWORD CALLBACK ReadTextSource(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
    auto* source = reinterpret_cast<TextSource*>(cookie);
    const size_t left = source->Text->size() - source->Offset;
    const size_t count = left < static_cast<size_t>(size) ? left : static_cast<size_t>(size);
    std::memcpy(buffer, source->Text->data() + source->Offset, count);
    source->Offset += count;
    *read = static_cast<LONG>(count);
    return 0;
}

void SetPlainText(HWND control, const std::string& text) {
    TextSource source{&text, 0};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadTextSource};
    SendMessageA(control, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
}

HFONT MakeDialogFont(int height, int charset, const std::string& face) {
    return CreateFontA(height, 0, 0, 0, 0, FALSE, FALSE, FALSE, static_cast<BYTE>(charset), 0, 0, 0, FF_SWISS,
                       face.c_str());
}

void ShowDialog(const InformationRequest& request, const std::string& link) {
    DialogState& state = CurrentDialog();
    // Resets the state left by the previous dialog, such as Done being true or old child handles.
    state = DialogState();
    state.Link = link;
    const UniqueModule library("RICHED32.DLL");
    // A negative height asks for a character height in pixels converted from points. At 96 dpi, 8
    // points gives -MulDiv(8, 96, 72) = -11. The text font instead uses a fixed cell height of 15.
    const UniqueFont buttonFont(MakeDialogFont(-MulDiv(request.FontSize, ScreenDpi(), 72), request.Charset, request.FontName));
    const UniqueFont textFont(MakeDialogFont(kTextCellHeight, request.Charset, InformationTextFace(request.FontName)));
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const UniqueWindowClass dialogClass(BoxWindowClass(instance, DialogProc, kDialogClass));

    // Centres the window on the screen; for example, 360 wide on a 1920-pixel screen gives left =
    // 780.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - request.Width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - request.Height) / 2;
    // Destroyed here when the loop ends without the user having closed it (a quit request).
    // Shown once its children are in place, so that it never shows half made.
    UniqueWindow dialog(CreateWindowExA(WS_EX_DLGMODALFRAME, kDialogClass, request.Title.c_str(),
                                        WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, left, top,
                                        request.Width, request.Height, request.Owner, nullptr, instance, nullptr));
    if (!dialog.Get()) return;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_WANTRETURN;
    if (request.RightToLeft) style |= ES_RIGHT;
    // If RICHED32.DLL could not be loaded, a plain edit control takes its place, and the text is
    // then set as window text rather than streamed in.
    state.Text = CreateWindowExA(request.RightToLeft ? WS_EX_RTLREADING : 0, library.Valid() ? "RICHEDIT" : "EDIT", "",
                                 style, 0, 0, 10, 10, dialog.Get(), nullptr, instance, nullptr);
    SendMessageA(state.Text, WM_SETFONT, reinterpret_cast<WPARAM>(textFont.Get()), FALSE);
    SendMessageA(state.Text, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOW)));
    if (library.Valid()) SetPlainText(state.Text, request.Text);
    else SetWindowTextA(state.Text, request.Text.c_str());
    if (!link.empty()) {
        state.Button = CreateWindowExA(0, "BUTTON", request.ButtonCaption.c_str(),
                                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 160, 25,
                                       dialog.Get(), reinterpret_cast<HMENU>(kButtonId), instance, nullptr);
        SendMessageA(state.Button, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont.Get()), FALSE);
    }
    LayOut(dialog.Get());
    ShowWindow(dialog.Get(), SW_SHOW);
    if (state.Button) {
        SetActiveWindow(dialog.Get());
        SetFocus(state.Button);
    }
    // Dispatches messages for every window of the thread, not only the dialog, until WM_DESTROY
    // sets Done. A GetMessage error ends the loop without destroying the window first;
    // UniqueWindow's destructor does that afterwards.
    while (!state.Done) {
        MSG message;
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {  // a quit request is the program's: it ends after the dialog
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got == -1) break;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace

bool OpenInformationLink(const std::string& link) {
    const std::string refusal = LinkRefusal(link);
    if (!refusal.empty()) {
        DebugWrite("Information link not opened (" + refusal + "): " + TrimmedLink(link));
        return false;
    }
    return ShellOpen(TrimmedLink(link), "", SW_SHOW);
}

bool ShowInformation(const InformationRequest& request) {
    const std::string link = TrimmedLink(request.Link);
    if (request.Text.empty()) {
        if (link.empty()) return false;
        // Shown is what was opened; a link left alone shows nothing. (What the shell then does
        // with an opened one is its own affair.)
        if (!LinkRefusal(link).empty()) return OpenInformationLink(link);
        // The result of the shell call is ignored; true only says that the link passed LinkRefusal
        // and was handed over.
        OpenInformationLink(link);
        return true;
    }
    // A link that will not be opened gets no button: pressing it would do nothing.
    const std::string refusal = LinkRefusal(link);
    if (!link.empty() && !refusal.empty())
        DebugWrite("Information link not opened (" + refusal + "): " + link);
    // An empty or refused link is passed as empty, so ShowDialog creates no button and Paint draws
    // no band.
    ShowDialog(request, refusal.empty() ? link : std::string());
    return true;
}
