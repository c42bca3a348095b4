// The program's own modal message box: mark-up in a rich-edit control, buttons from the
// language's button list, its own message loop. Only one box can be open at a time.
#pragma once
#include <windows.h>

#include <string>

// Font of every later box; a size of 0 keeps the current size.
void SetMessageBoxFont(const std::string& faceName, int sizeInPoints, int charset);
// Shows the box and returns the command id of the button that closed it (0: title-bar close,
// or no box could be made).
int RichMessageBox(HWND owner, const std::string& text, const std::string& title, const std::string& buttonList,
                   UINT flags, int timeoutMs);
// Selector 0: the title repeated as a bold first line; 1: plain; 2: close box greyed; larger
// values are the owner window.
int ShowMessageBox(UINT_PTR selector, const std::string& text, const std::string& title,
                   const std::string& buttonList, int charset, UINT flags, int timeoutMs);
void ErrorBox(UINT_PTR selector, const std::string& text, const std::string& title, const std::string& buttonList,
              int charset);
void AttentionBox(UINT_PTR selector, const std::string& text, const std::string& title,
                  const std::string& buttonList, int charset, int timeoutMs);
bool ConfirmBox(UINT_PTR selector, const std::string& text, const std::string& title, const std::string& buttonList,
                int charset, int timeoutMs);
bool OkCancelBox(UINT_PTR selector, const std::string& text, const std::string& title,
                 const std::string& buttonList, int charset);
