// The information dialog (window class "VRichEditBox"): a resizable window with a text shown as
// it is, read-only and scrollable, and with a link one button that opens the link in the
// user's browser.
#pragma once
#include <windows.h>

#include <string>

struct InformationRequest {
    HWND Owner = nullptr;
    std::string Title, ButtonCaption, Text, Link;
    int Width = 360, Height = 360;
    bool RightToLeft = false;
    std::string FontName;
    int FontSize = 8;
    int Charset = 0;
};

// With a text: shows the dialog until it is closed, true. Without a text but with a link:
// opens the link, true (false when the link is refused). Neither: false. Only an http:// or https:// link is ever opened (and
// has a button); any other is named in a debug line and left alone.
bool ShowInformation(const InformationRequest& request);

// Opens a link of the dialog with the system shell; false (and a debug line) when it is no web
// address.
bool OpenInformationLink(const std::string& link);
