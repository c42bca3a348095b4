/*
 * Shows a custom modal message box. RichMessageBox builds a window that holds a rich-edit control
 * (or a plain edit control) with markup-bolded text, a coloured icon strip and a row of buttons,
 * then runs its own message loop until the window is destroyed. The window procedure, the keyboard
 * filter and the helpers share the open box's data through one static BoxState, which each call
 * resets. A button click, a chosen key or the timeout sets Result and posts WM_CLOSE, and the
 * resulting WM_DESTROY ends the loop. ShowMessageBox and the entry points choose the owner, text,
 * title and flags by selector.
 */
#include "ui/rich_message_box_win32.h"

#include <richedit.h>

#include <algorithm>
#include <vector>

#include "foundation/message_pump_win32.h"
#include "foundation/sub_list.h"
#include "foundation/system_info_win32.h"
#include "foundation/text_utils.h"
#include "foundation/unique_dc_win32.h"
#include "foundation/unique_gdi_object_win32.h"
#include "foundation/unique_module_win32.h"
#include "foundation/unique_window_win32.h"
#include "ui/markup.h"
#include "ui/message_box_layout.h"

namespace {

const char kBoxClass[] = "VMsgBox";

// The box's style bits are the system's message-box numbers, so that callers may pass either.
static_assert(kBoxButtonsOk == MB_OK && kBoxButtonsOkCancel == MB_OKCANCEL &&
              kBoxButtonsAbortRetryIgnore == MB_ABORTRETRYIGNORE && kBoxButtonsYesNoCancel == MB_YESNOCANCEL &&
              kBoxButtonsYesNo == MB_YESNO && kBoxButtonsRetryCancel == MB_RETRYCANCEL &&
              kBoxButtonSetMask == MB_TYPEMASK);
static_assert(kBoxIconError == MB_ICONERROR && kBoxIconQuestion == MB_ICONQUESTION &&
              kBoxIconWarning == MB_ICONWARNING && kBoxIconInformation == MB_ICONINFORMATION &&
              kBoxIconMask == MB_ICONMASK);
static_assert(BoxDefaultButton(1) == MB_DEFBUTTON2 && BoxDefaultButton(3) == MB_DEFBUTTON4 &&
              kBoxDefaultButtonMask == MB_DEFMASK);
static_assert(kBoxRightAligned == MB_RIGHT && kBoxRtlReading == MB_RTLREADING &&
              kBoxAlwaysAdded == (MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST));
constexpr UINT_PTR kTimeoutTimer = 1;
constexpr int kBoxButtonWidth = 70;
constexpr int kBoxButtonHeight = 23;
constexpr COLORREF kIconStripColour = RGB(0, 78, 152);

struct BoxFontSettings {
    std::string Face = "Tahoma";
    // 1 is DEFAULT_CHARSET, which stays in use until SetMessageBoxFont sets another.
    int Charset = 1;
    int Size = 8;
};

BoxFontSettings& FontSettings() {
    static BoxFontSettings settings;
    return settings;
}

// The open box; reset at each call.
struct BoxState {
    // The chosen button's command id. It stays 0 when the box is closed without a button, for
    // example from the title bar.
    int Result = 0;
    HWND Box = nullptr;
    HWND Text = nullptr;
    std::vector<HWND> Buttons;
    std::vector<BoxButton> ButtonInfo;
    // Filled by WM_NOTIFY EN_REQUESTRESIZE while FillTextControl tries widths.
    int RequestedWidth = 0, RequestedHeight = 0;
    HICON Icon = nullptr;
    int Timeout = 0;
    // The window disabled for the box. WM_CLOSE enables and activates it again.
    HWND PreviouslyActive = nullptr;
    HFONT Font = nullptr;
    // Set by WM_DESTROY. Besides a GetMessage error, this is the only thing that ends
    // RichMessageBox's loop.
    bool Done = false;
};

BoxState& CurrentBox() {
    static BoxState state;
    return state;
}

void CloseBox() {
    // The message is posted, not sent, so the current message finishes before WM_CLOSE runs.
    // DefWindowProc then destroys the box.
    PostMessageA(CurrentBox().Box, WM_CLOSE, 0, 0);
}

void Choose(int slot) {
    BoxState& state = CurrentBox();
    // slot must index ButtonInfo. The callers pass slots found in Buttons or ButtonInfo, and both
    // have the same length.
    state.Result = state.ButtonInfo[slot].CommandId;
    CloseBox();
}

int FocusedSlot() {
    HWND focus = GetFocus();
    const std::vector<HWND>& buttons = CurrentBox().Buttons;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == focus) return static_cast<int>(i);
    return -1;
}

void MakeDefault(int slot) {
    std::vector<HWND>& buttons = CurrentBox().Buttons;
    if (buttons.empty()) return;
    // Wrapping lets callers pass slots out of range or -1. With three buttons, slot 5 becomes 2
    // and -1 becomes 2.
    slot = WrapButtonIndex(slot, static_cast<int>(buttons.size()));
    SetFocus(buttons[slot]);
    SetActiveWindow(CurrentBox().Box);
    // Only the focused slot gets BS_DEFPUSHBUTTON, so the highlighted default follows keyboard
    // focus. TRUE redraws each button.
    for (size_t i = 0; i < buttons.size(); ++i)
        SendMessageA(buttons[i], BM_SETSTYLE, static_cast<int>(i) == slot ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// Alt + letter, arrows, Tab, Enter and hot letters; Escape does nothing. True when consumed.
bool FilterKeyboard(const MSG& message) {
    BoxState& state = CurrentBox();
    int count = static_cast<int>(state.Buttons.size());
    // WM_SYSCHAR carries the character typed with Alt. A character that matches no button is
    // dispatched as usual.
    if (message.message == WM_SYSCHAR) {
        int slot = AltKeyChoice(state.ButtonInfo, static_cast<char>(message.wParam));
        if (slot < 0) return false;
        Choose(slot);
        return true;
    }
    // Only key-down messages are looked at below. Everything else, including the WM_CHAR that
    // TranslateMessage makes, takes the normal path.
    if (message.message != WM_KEYDOWN) return false;
    WPARAM key = message.wParam;
    // With no button focused, Left and Up go to the last slot, and Tab, Right and Down go to the
    // first.
    if (key == VK_LEFT || key == VK_UP) {
        MakeDefault(NeighbourButton(FocusedSlot(), count, false));
        return true;
    }
    // Shift is not checked, so Shift+Tab also moves forward.
    if (key == VK_TAB || key == VK_RIGHT || key == VK_DOWN) {
        MakeDefault(NeighbourButton(FocusedSlot(), count, true));
        return true;
    }
    if (key == VK_RETURN) {
        int focused = FocusedSlot();
        // Enter is dispatched normally when the focus is not on a button, for example when it is
        // in the text control.
        if (focused < 0) return false;
        Choose(focused);
        return true;
    }
    // Escape is swallowed: it neither closes the box nor reaches any control.
    if (key == VK_ESCAPE) return true;
    // Letter virtual-key codes equal their upper-case ASCII. LetterKeyChoice compares them with
    // upper-cased hot letters, so pressing Y picks the button whose caption is "&Yes".
    if (key >= 'A' && key <= 'Z') {
        int slot = LetterKeyChoice(state.ButtonInfo, static_cast<char>(key));
        if (slot < 0) return false;
        Choose(slot);
        return true;
    }
    return false;
}

void PaintBox(HWND box) {
    const PaintDc paint(box);
    const HDC dc = paint.Get();
    RECT client;
    GetClientRect(box, &client);
    int h = client.bottom;
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    // A dark line at h-37 and a white line at h-36 separate the text area from the 35-pixel button
    // band. CreateButtons puts the buttons at bottom-29, inside that band.
    RECT dark = {0, h - 37, client.right, h - 36}, white = {0, h - 36, client.right, h - 35};
    FillRect(dc, &dark, GetSysColorBrush(COLOR_3DDKSHADOW));
    FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT face = {0, h - 35, client.right, h};
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    // The strip covers the left 54 pixels down to the separator. The icon is drawn inside it at
    // (11, 20).
    RECT strip = {0, 0, 54, h - 37};
    UniqueBrush stripBrush(CreateSolidBrush(kIconStripColour));
    FillRect(dc, &strip, stripBrush.Get());
    if (CurrentBox().Icon) DrawIcon(dc, 11, 20, CurrentBox().Icon);
}

LRESULT CALLBACK BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    BoxState& state = CurrentBox();
    switch (message) {
    case WM_CREATE:
        // state.Timeout is set before CreateWindowExA, which sends WM_CREATE, so the timer starts
        // with the window. A value of 0 or less means no timer.
        if (state.Timeout > 0) SetTimer(box, kTimeoutTimer, static_cast<UINT>(state.Timeout), nullptr);
        break;
    case WM_COMMAND:
        // Only a BN_CLICKED from one of the box's own buttons picks a slot. Other commands go to
        // DefWindowProc.
        for (size_t i = 0; i < state.Buttons.size(); ++i)
            if (reinterpret_cast<HWND>(lParam) == state.Buttons[i] && HIWORD(wParam) == BN_CLICKED) {
                Choose(static_cast<int>(i));
                return 0;
            }
        break;
    case WM_TIMER:
        // On timeout the first slot's command id becomes the answer, then the box closes as if
        // that button had been pressed.
        if (!state.ButtonInfo.empty()) state.Result = state.ButtonInfo[0].CommandId;
        CloseBox();
        return 0;
    case WM_CLOSE:
        // The owner is enabled before DefWindowProc destroys the box, so it can take the
        // activation back.
        if (state.PreviouslyActive) {
            EnableWindow(state.PreviouslyActive, TRUE);
            SetActiveWindow(state.PreviouslyActive);
            SetFocus(state.PreviouslyActive);
        }
        // Stops the timeout once the box is closing, so no later WM_TIMER can set Result again.
        KillTimer(box, kTimeoutTimer);
        break;
    case WM_DESTROY:
        state.Done = true;
        break;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only EN_REQUESTRESIZE is used. Its rectangle is the size the control needs for its text
        // at its current width.
        if (header->code == EN_REQUESTRESIZE) {
            const RECT& wanted = reinterpret_cast<const REQRESIZE*>(lParam)->rc;
            state.RequestedWidth = wanted.right - wanted.left;
            state.RequestedHeight = wanted.bottom - wanted.top;
        }
        break;
    }
    case WM_PAINT:
        PaintBox(box);
        return 0;
    default:
        // The check on 0 keeps WM_NULL from being answered with 1 if AutoPlayCancelMessage yields
        // 0.
        if (message != 0 && message == AutoPlayCancelMessage()) return 1;
        break;
    }
    return DefWindowProcA(box, message, wParam, lParam);
}

// The window the box disables while it is open (the active one), enabled again on every way
// out of the box. Closing the box enables it earlier, so that it gets the activation back.
class DisabledWindow {
public:
    explicit DisabledWindow(HWND window) : window_(window) {
        if (window_) EnableWindow(window_, FALSE);
    }
    ~DisabledWindow() {
        // IsWindow skips the call when the window was destroyed while the box was open.
        if (window_ && IsWindow(window_)) EnableWindow(window_, TRUE);
    }
    DisabledWindow(const DisabledWindow&) = delete;
    DisabledWindow& operator=(const DisabledWindow&) = delete;
    HWND Get() const { return window_; }

private:
    HWND window_;
};

HFONT MakeBoxFont() {
    const BoxFontSettings& settings = FontSettings();
    // The negative height gives PointsToPixels(Size) pixels of character height. Weight 0 takes
    // the default weight.
    return CreateFontA(-PointsToPixels(settings.Size), 0, 0, 0, 0, FALSE, FALSE, FALSE,
                       static_cast<BYTE>(settings.Charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, settings.Face.c_str());
}

// The size the plain text needs in the box's font, measured in the control's own context.
TextSize MeasureInControl(HWND control, const std::string& plain) {
    // DcSelection is declared after the DC, so it is destroyed first: the font is deselected
    // before the DC is released.
    const UniqueWindowDc controlDc(control);
    const HDC dc = controlDc.Get();
    const DcSelection font(dc, CurrentBox().Font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // Line height includes external leading. MS PGothic gets one more pixel.
    int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    if (SameTextTrimmed(FontSettings().Face, "MS PGothic")) ++lineHeight;
    // Each piece is measured in the box font. MeasureBoxText counts w + 10 per piece, at most 600,
    // and (w div 600 + 1) lines: a 1300-pixel line counts 600 wide and 3 lines high.
    return MeasureBoxText(plain, lineHeight, [dc](const std::string& piece) {
        SIZE extent{};
        GetTextExtentPoint32A(dc, piece.c_str(), static_cast<int>(piece.size()), &extent);
        return static_cast<int>(extent.cx);
    });
}

// Puts the plain text in the control, makes the spans bold, and returns the size it needs.
TextSize FillTextControl(HWND control, const std::string& text) {
    // ConvertMarkup returns the plain text and the bold spans as character offsets into it.
    MarkupText markup = ConvertMarkup(text);
    SetWindowTextA(control, markup.Plain.c_str());
    for (const BoldSpan& span : markup.Bold) {
        SendMessageA(control, EM_SETSEL, span.Start, span.End);
        CHARFORMATA format{};
        format.cbSize = sizeof format;
        // The mask covers four effects but only CFE_BOLD is set, so each span becomes bold and
        // loses any italic, underline or strikeout.
        format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
        format.dwEffects = CFE_BOLD;
        SendMessageA(control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    }
    // Collapsing the selection to the start leaves no text highlighted.
    SendMessageA(control, EM_SETSEL, 0, 0);

    TextSize size = MeasureInControl(control, markup.Plain);

    int measured = size.Width;
    // The control gets 10 pixels of slack: a measured width of 200 gives a control 210 wide.
    size.Width = measured + 10;
    SetWindowPos(control, nullptr, 0, 0, size.Width, size.Height, SWP_NOMOVE | SWP_NOZORDER);
    if (!markup.Bold.empty()) {
        // Bold text is wider than measured: widen until the control's own layout fits.
        int widest = measured;
        bool fits = false;
        // Up to 21 widths are tried: measured, measured + 10, up to measured + 200. A width fits
        // when the height the control asks for is no more than the measured height.
        for (int i = 0; i <= 20 && !fits; ++i) {
            size.Width = measured + 10 * i;
            SetWindowPos(control, nullptr, 0, 0, size.Width, size.Height, SWP_NOMOVE | SWP_NOZORDER);
            // Cleared before each request, so a control that sends no EN_REQUESTRESIZE counts as
            // fitting at once.
            CurrentBox().RequestedHeight = 0;
            SendMessageA(control, EM_REQUESTRESIZE, 0, 0);
            if (CurrentBox().RequestedHeight <= size.Height) fits = true;
            else widest = std::max(widest, CurrentBox().RequestedWidth);
        }
        // If no width fitted, the box uses the widest width the control asked for, plus 10. The
        // height stays the measured one.
        if (!fits) {
            size.Width = widest + 10;
            SetWindowPos(control, nullptr, 0, 0, size.Width, size.Height, SWP_NOMOVE | SWP_NOZORDER);
        }
    }
    return size;
}

HICON IconForFlags(UINT flags) {
    // Any icon bits other than the four known values, including none, show the program's MainIcon.
    switch (flags & kBoxIconMask) {
    case kBoxIconError: return LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_HAND));
    case kBoxIconQuestion: return LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_QUESTION));
    case kBoxIconWarning: return LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_EXCLAMATION));
    case kBoxIconInformation: return LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_ASTERISK));
    default: return LoadIconA(GetModuleHandleA(nullptr), "MainIcon");
    }
}

void CreateButtons(const std::string& buttonList, UINT flags) {
    BoxState& state = CurrentBox();
    RECT client;
    GetClientRect(state.Box, &client);
    state.ButtonInfo = ButtonsForFlags(flags, buttonList);
    int count = static_cast<int>(state.ButtonInfo.size());
    for (int slot = 0; slot < count; ++slot) {
        // Buttons are right-aligned and 70 pixels apart, with the last slot's left edge 80 pixels
        // from the right. Three buttons in a client 400 wide start at 180, 250 and 320.
        int x = client.right - 80 - (count - 1 - slot) * kBoxButtonWidth;
        HWND button = CreateWindowExA(0, "BUTTON", state.ButtonInfo[slot].Caption.c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x, client.bottom - 29,
                                      kBoxButtonWidth, kBoxButtonHeight, state.Box, nullptr, GetModuleHandleA(nullptr), nullptr);
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(state.Font), FALSE);
        // The button's command id is also kept in its user data.
        SetWindowLongPtrA(button, GWLP_USERDATA, state.ButtonInfo[slot].CommandId);
        state.Buttons.push_back(button);
    }
    // The default slot named by the flags gets the focus and the default style. A slot past the
    // count wraps.
    MakeDefault(DefaultButtonIndex(flags, count));
}

}  // namespace

void SetMessageBoxFont(const std::string& faceName, int sizeInPoints, int charset) {
    BoxFontSettings& settings = FontSettings();
    settings.Face = faceName;
    // A size of 0 keeps the current point size. The face and charset are always replaced.
    if (sizeInPoints != 0) settings.Size = sizeInPoints;
    settings.Charset = charset;
}

int RichMessageBox(HWND owner, const std::string& text, const std::string& title, const std::string& buttonList,
                   UINT flags, int timeoutMs) {
    // The rich-edit library stays loaded from the first box to the end of the program; each
    // box holds one more reference while it is open.
    static UniqueModule library("RICHED32.DLL");
    BoxState& state = CurrentBox();
    // Clears the previous box's buttons, handles, sizes, result and Done flag before anything else
    // uses them.
    state = BoxState();
    state.Timeout = timeoutMs;
    // The active window is disabled while the box is open. If it is null, nothing is disabled and
    // WM_CLOSE has nothing to re-enable.
    DisabledWindow disabled(GetActiveWindow());
    state.PreviouslyActive = disabled.Get();
    // The controls use the font until the box is gone, which is before this owner ends.
    UniqueFont font(MakeBoxFont());
    state.Font = font.Get();
    UniqueModule boxReference("RICHED32.DLL");

    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Registered while a box is open.
    const UniqueWindowClass boxClass(BoxWindowClass(instance, BoxProcedure, kBoxClass));
    // The box starts tiny at -100, -100 and appears at its final place only after its text has
    // been measured.
    state.Box = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kBoxClass, title.c_str(),
                                WS_VISIBLE | WS_CAPTION | WS_SYSMENU, -100, -100, 10, 10, owner, nullptr, instance,
                                nullptr);
    // Without a box (say the owner is no window any more) nothing would ever end the loop below:
    // answer as a box closed from its title bar, no button chosen.
    if (state.Box == nullptr) return 0;
    // Greying Close in the system menu also greys the close box in the title bar.
    if (flags & kBoxNoClose) EnableMenuItem(GetSystemMenu(state.Box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);

    // Without the rich-edit library the text still shows, in a plain read-only edit control.
    const char* textClass = library.Valid() ? "RICHEDIT" : "EDIT";
    DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_WANTRETURN;
    if (flags & kBoxRightAligned) style |= ES_RIGHT;
    // The control starts at 86, 30, right of the 54-pixel strip, with a size that is replaced
    // later: FillTextControl sizes it and ControlPlaceIn places it.
    state.Text = CreateWindowExA((flags & kBoxRtlReading) ? WS_EX_RTLREADING : 0, textClass, "", style, 86, 30, 100,
                                 13, state.Box, nullptr, instance, nullptr);
    // Without this mask the control sends no EN_REQUESTRESIZE, and the width probing in
    // FillTextControl would always count as fitting.
    SendMessageA(state.Text, EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
    SendMessageA(state.Text, WM_SETFONT, reinterpret_cast<WPARAM>(state.Font), FALSE);
    // Matches the COLOR_WINDOW fill that PaintBox uses behind the text.
    SendMessageA(state.Text, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOW)));
    TextSize control = FillTextControl(state.Text, text);

    TextSize box = BoxOuterSize(control, GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME),
                                GetSystemMetrics(SM_CYCAPTION));
    int left = 0, top = 0;
    CenterInWorkArea(box.Width, box.Height, left, top);
    // In developer mode, a box whose text contains this phrase is moved 150 pixels right and down
    // from the centre.
    if (text.find("Do you want to store the new Entry in") != std::string::npos && DeveloperMode()) {
        left += 150;
        top += 150;
    }
    SetWindowPos(state.Box, nullptr, left, top, box.Width, box.Height, SWP_NOZORDER | SWP_SHOWWINDOW);
    RECT client;
    GetClientRect(state.Box, &client);
    // The client size is read after the resize, so it already excludes the frame and caption.
    ControlPlace place = ControlPlaceIn(client.right, client.bottom, control);
    SetWindowPos(state.Text, nullptr, place.X, place.Y, control.Width, place.Height, SWP_NOZORDER | SWP_SHOWWINDOW);

    // PaintBox draws this icon at the next paint.
    state.Icon = IconForFlags(flags);
    CreateButtons(buttonList, flags);

    bool quitSeen = false;
    int quitCode = 0;
    // While the box is open, this loop serves every window of the thread. Each message passes
    // FilterKeyboard before dispatch, whatever window it is for.
    while (!state.Done) {
        MSG message;
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        // A GetMessage error ends the loop and returns whatever Result holds.
        if (got == -1) break;
        if (got == 0) {  // a quit request waits until the box has closed
            quitSeen = true;
            quitCode = static_cast<int>(message.wParam);
            continue;
        }
        if (FilterKeyboard(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // The quit is posted again so that the thread's outer loop still sees it after the box
    // returns.
    if (quitSeen) PostQuitMessage(quitCode);
    return state.Result;
}

int ShowMessageBox(UINT_PTR selector, const std::string& text, const std::string& title,
                   const std::string& buttonList, int charset, UINT flags, int timeoutMs) {
    // Selectors 0 to 2 are modes. A larger value is a window handle, used as the owner and shown
    // as mode 3.
    int mode = selector <= 2 ? static_cast<int>(selector) : 3;
    UINT shownFlags = BoxFlagsFor(mode, charset, flags);
    std::string shownText = BoxTextForSelector(mode, text, title);
    HWND owner = selector > 2 ? reinterpret_cast<HWND>(selector) : GetActiveWindow();
    int result = RichMessageBox(owner, shownText, title, buttonList, shownFlags, timeoutMs);
    YieldX(0, 100);
    return result;
}

namespace {

int EntryBox(UINT_PTR selector, const std::string& text, const std::string& title, const std::string& buttonList,
             int charset, UINT flags, int timeoutMs, int titleIndex) {
    // An empty title is taken from kBoxTitleList at titleIndex. An empty button list falls back to
    // kDefaultButtonList.
    std::string shownTitle = title.empty() ? SUB::Item(kBoxTitleList, titleIndex, "") : title;
    std::string buttons = buttonList.empty() ? kDefaultButtonList : buttonList;
    return ShowMessageBox(selector, text, shownTitle, buttons, charset, flags, timeoutMs);
}

}  // namespace

void ErrorBox(UINT_PTR selector, const std::string& text, const std::string& title, const std::string& buttonList,
              int charset) {
    // A timeout of 0 sets no timer, so the box waits for an answer.
    EntryBox(selector, text, title, buttonList, charset, kBoxButtonsOk | kBoxIconError, 0, 0);
}

void AttentionBox(UINT_PTR selector, const std::string& text, const std::string& title,
                  const std::string& buttonList, int charset, int timeoutMs) {
    EntryBox(selector, text, title, buttonList, charset, kBoxButtonsOk | kBoxIconWarning, timeoutMs, 1);
}

bool ConfirmBox(UINT_PTR selector, const std::string& text, const std::string& title, const std::string& buttonList,
                int charset, int timeoutMs) {
    const UINT flags = kBoxButtonsYesNo | kBoxIconQuestion;
    // Any answer but IDYES gives false, including 0 from closing the box through the title bar.
    return EntryBox(selector, text, title, buttonList, charset, flags, timeoutMs, 2) == IDYES;
}

bool OkCancelBox(UINT_PTR selector, const std::string& text, const std::string& title,
                 const std::string& buttonList, int charset) {
    const UINT flags = kBoxButtonsOkCancel | kBoxIconQuestion;
    // Any answer but IDOK gives false, including Cancel and 0 from closing the box through the
    // title bar.
    return EntryBox(selector, text, title, buttonList, charset, flags, 0, 2) == IDOK;
}
