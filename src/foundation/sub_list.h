// Self-delimited lists: the one string form the launcher keeps its small collections in.
// A list's first and last characters are the same delimiter ("|a|b|" holds "a" and "b");
// items lie between consecutive delimiters, numbered from 0, and may be empty. A text
// shorter than 2 characters, or whose ends differ, holds no items. Lists built here take
// the first of "|*^!~@#$&" that occurs in none of their items as delimiter.
#pragma once
#include <string>
#include <string_view>

class SUB {
public:
    SUB() = delete;

    // Finishes a list assembled with character 0 as delimiter: 0 becomes the first
    // candidate delimiter not occurring in the text (it stays 0 when all nine occur); a
    // lone delimiter (no items) becomes the empty text.
    static std::string FinishList(std::string assembled);

    // Number of items; 0 for a text that is not a list.
    static int ItemCount(const std::string& list);
    // Item at index; def when the index is out of range or the item is empty.
    static std::string Item(const std::string& list, int index, std::string_view def = {});
    // Item as a signed decimal; def when missing, empty or not a number.
    static int ItemInt(const std::string& list, int index, int def = 0);
    // Whether the trimmed item occurs as a whole item of the trimmed list; false when
    // either is empty.
    static bool HasItem(const std::string& list, const std::string& item,
                        bool ignoreCase = false);
    // Value of the first key=value item whose key matches (ignoring case, a blank after
    // the delimiter and blanks before "="); defMissing when there is none, defEmpty when
    // the value is empty.
    static std::string Value(const std::string& list, const std::string& key,
                             std::string_view defMissing = {},
                             std::string_view defEmpty = {});

    // Finished list of the parts before / after the first "=" of every item; an item
    // without "=" is all key with an empty value.
    static std::string Keys(const std::string& list);
    static std::string Values(const std::string& list);
    static void SplitPairs(const std::string& list, std::string& keys, std::string& values);
    // Finished list of key=value items pairing the i-th key with the i-th value, as many as
    // the longer list holds (missing parts empty). trimEmpty first drops the empty items at
    // the end of each list.
    static std::string JoinPairs(const std::string& keys, const std::string& values,
                                 bool trimEmpty = false);

    // The list without item index (same delimiter); unchanged when there is no such item,
    // the empty text when no item is left.
    static std::string DeleteItem(const std::string& list, int index);
    // The list with item index set to text, adding empty items up to it. An empty text or
    // a text that is not a list counts as "|"; a negative index changes nothing. The
    // delimiter stays unless text contains it, then a new one is chosen.
    static std::string SetItem(const std::string& list, int index, const std::string& text);
    // Items in reverse order, same delimiter.
    static std::string ReverseItems(const std::string& list);
    // Drops empty items at the end and/or the start until a non-empty one; the empty text
    // when no item is left. A text without items is returned unchanged.
    static std::string TrimEmptyItems(const std::string& list, bool fromEnd = true,
                                      bool fromStart = false);
};
