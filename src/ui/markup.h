// The small mark-up of message-box texts: "<P>" line break, "<T>" tab, "<B>"..."</B>" bold,
// in any letter case, plus the escapes "\\n" and "\\t".
#pragma once
#include <string>
#include <vector>

// Characters [Start, End) of the plain text are bold. Offsets count a line break as two
// characters, as the rich-edit control does.
struct BoldSpan {
    int Start = 0;
    int End = 0;
    bool operator==(const BoldSpan& other) const { return Start == other.Start && End == other.End; }
};

struct MarkupText {
    std::string Plain;
    std::vector<BoldSpan> Bold;
};

// Converts the mark-up. Tags do not nest: each "<B>" pairs with the first "</B>" after it; an
// opening tag without one is dropped and makes nothing bold; closing tags left over are dropped.
MarkupText ConvertMarkup(const std::string& text);
