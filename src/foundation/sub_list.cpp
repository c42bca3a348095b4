/*
 * Every function works on texts whose first and last characters are the same delimiter. Reading
 * functions scan between delimiters directly. Editing functions split the text into a vector of
 * items, change the vector and join it again. Where items may contain the old delimiter, the list
 * is joined with character 0 and FinishList then swaps in a candidate delimiter that occurs
 * nowhere in the text. Key/value functions treat each item as "key=value" split at its first "=".
 */
#include "foundation/sub_list.h"

#include <algorithm>
#include <vector>

#include "foundation/text_utils.h"

namespace {

// Character 0 cannot clash with any candidate, so assembly never needs to look at the items first.
constexpr char kAssemblyDelimiter = '\0';
constexpr char kCandidateDelimiters[] = "|*^!~@#$&";

using Items = std::vector<std::string>;

// Only the two ends are compared, so "||" counts as a list with one empty item.
bool IsList(const std::string& list) {
    return list.size() >= 2 && list.front() == list.back();
}

// The items of a list; none for a text that is not a list.
Items SplitItems(const std::string& list) {
    Items items;
    if (!IsList(list))
        return items;
    const char delimiter = list.front();
    size_t start = 1;
    // Each delimiter after the first closes one item, so "|a||b|" yields "a", "" and "b".
    for (size_t end = list.find(delimiter, start); end != std::string::npos;
         end = list.find(delimiter, start)) {
        items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// Delimiter-enclosed items; the empty text when there are none.
std::string JoinItems(const Items& items, char delimiter) {
    if (items.empty())
        return "";
    std::string list(1, delimiter);
    for (const std::string& item : items) {
        list += item;
        list += delimiter;
    }
    return list;
}

// Used wherever items may hold any character, so the delimiter is chosen after joining.
std::string BuildList(const Items& items) {
    return SUB::FinishList(JoinItems(items, kAssemblyDelimiter));
}

std::string BeforeEquals(const std::string& item) {
    return item.substr(0, item.find('='));
}

std::string AfterEquals(const std::string& item) {
    const size_t equals = item.find('=');
    return equals == std::string::npos ? "" : item.substr(equals + 1);
}

std::string ItemOrEmpty(const Items& items, size_t index) {
    return index < items.size() ? items[index] : "";
}

}  // namespace

std::string SUB::FinishList(std::string assembled) {
    // Any other text, including the empty one, passes through the loop unchanged when it holds no
    // character 0.
    if (assembled.size() == 1 && assembled[0] == kAssemblyDelimiter)
        return "";
    // The first candidate absent from the whole text wins: for "\0a|b\0" that is '*', giving
    // "*a|b*".
    for (const char* candidate = kCandidateDelimiters; *candidate != '\0'; ++candidate) {
        if (assembled.find(*candidate) == std::string::npos) {
            std::replace(assembled.begin(), assembled.end(), kAssemblyDelimiter, *candidate);
            break;
        }
    }
    return assembled;
}

int SUB::ItemCount(const std::string& list) {
    if (!IsList(list))
        return 0;
    // Counting starts after the opening delimiter, so "|a|b|" gives 2.
    return static_cast<int>(std::count(list.begin() + 1, list.end(), list.front()));
}

std::string SUB::Item(const std::string& list, int index, std::string_view def) {
    if (index < 0 || !IsList(list))
        return std::string(def);
    const char delimiter = list.front();
    size_t start = 1;
    for (int k = 0;; ++k) {
        const size_t end = list.find(delimiter, start);
        if (end == std::string::npos)
            return std::string(def);
        if (k == index)
            return end == start ? std::string(def) : list.substr(start, end - start);
        start = end + 1;
    }
}

int SUB::ItemInt(const std::string& list, int index, int def) {
    // Item is called without a default, so a missing or empty item reaches ParseInt as the empty
    // text and gives def.
    return ParseInt(Item(list, index), def);
}

bool SUB::HasItem(const std::string& list, const std::string& item, bool ignoreCase) {
    const std::string trimmedList = Trim(list);
    const std::string trimmedItem = Trim(item);
    if (trimmedList.empty() || trimmedItem.empty())
        return false;
    const char delimiter = trimmedList.front();
    const std::string needle = delimiter + trimmedItem + delimiter;
    // Pos and PosCI are 1-based and give 0 when the needle is absent. Wrapping the item in
    // delimiters matches whole items only, so "b" is not found in "|ab|".
    return ignoreCase ? PosCI(needle, trimmedList) > 0 : Pos(needle, trimmedList) > 0;
}

std::string SUB::Value(const std::string& list, const std::string& key,
                       std::string_view defMissing, std::string_view defEmpty) {
    if (list.size() < 3 || list.front() != list.back())
        return std::string(defMissing);
    const char delimiter = list.front();
    // A key that already ends in "=" gets no second one.
    const std::string keyText = delimiter + key + (EndsWith("=", key) ? "" : "=");
    // Tolerate hand-written lists such as "| Key = value|": one blank after the delimiter
    // and a blank before "=" do not belong to the key.
    const std::string normalised =
        ReplaceAll(ReplaceAll(list, std::string{delimiter, ' '}, std::string(1, delimiter)),
                   " =", "=");
    const int found = PosCI(keyText, normalised);
    if (found == 0)
        return std::string(defMissing);
    // found is 1-based. For "|A=1|B=2|" and key "b", "|b=" is found at 5, so start is 4 + 3 = 7,
    // the delimiter after it is at 8 and the value is "2". The value is read from the normalised
    // text.
    const size_t start = static_cast<size_t>(found - 1) + keyText.size();
    const size_t end = normalised.find(delimiter, start);
    const std::string value = normalised.substr(start, end - start);
    return value.empty() ? std::string(defEmpty) : value;
}

std::string SUB::Keys(const std::string& list) {
    Items keys;
    for (const std::string& item : SplitItems(list))
        keys.push_back(BeforeEquals(item));
    // Repeated keys are kept in order; a text that is not a list gives the empty text.
    return BuildList(keys);
}

std::string SUB::Values(const std::string& list) {
    Items values;
    for (const std::string& item : SplitItems(list))
        values.push_back(AfterEquals(item));
    return BuildList(values);
}

void SUB::SplitPairs(const std::string& list, std::string& keys, std::string& values) {
    keys = Keys(list);
    values = Values(list);
}

std::string SUB::JoinPairs(const std::string& keys, const std::string& values,
                           bool trimEmpty) {
    // Only empty items at the end are dropped, so empty items in the middle still keep the pairing
    // aligned.
    const Items keyItems = SplitItems(trimEmpty ? TrimEmptyItems(keys, true, false) : keys);
    const Items valueItems =
        SplitItems(trimEmpty ? TrimEmptyItems(values, true, false) : values);
    Items pairs;
    const size_t count = std::max(keyItems.size(), valueItems.size());
    // With keys "|a|b|" and values "|1|" the result is "|a=1|b=|".
    for (size_t i = 0; i < count; ++i)
        pairs.push_back(ItemOrEmpty(keyItems, i) + "=" + ItemOrEmpty(valueItems, i));
    return BuildList(pairs);
}

std::string SUB::DeleteItem(const std::string& list, int index) {
    Items items = SplitItems(list);
    // This check also covers a text that is not a list, because SplitItems gives no items for it.
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return list;
    items.erase(items.begin() + index);
    return JoinItems(items, list.front());
}

std::string SUB::SetItem(const std::string& list, int index, const std::string& text) {
    if (index < 0)
        return list;
    // "|" is not a list itself, so it contributes no items and only supplies the delimiter.
    // SetItem on "" with index 2 and text "x" gives "|||x|".
    const std::string base = IsList(list) ? list : "|";
    const char delimiter = base.front();
    Items items = SplitItems(base);
    if (items.size() <= static_cast<size_t>(index))
        items.resize(static_cast<size_t>(index) + 1);
    items[static_cast<size_t>(index)] = text;
    // The old delimiter can only be kept when the new text lacks it, because the other items came
    // from this list and cannot contain it.
    if (text.find(delimiter) == std::string::npos)
        return JoinItems(items, delimiter);
    return BuildList(items);
}

std::string SUB::ReverseItems(const std::string& list) {
    Items items = SplitItems(list);
    // A list with a single item comes back the same after reversal.
    if (items.empty())
        return list;
    std::reverse(items.begin(), items.end());
    return JoinItems(items, list.front());
}

std::string SUB::TrimEmptyItems(const std::string& list, bool fromEnd, bool fromStart) {
    Items items = SplitItems(list);
    if (items.empty())
        return list;
    if (fromEnd)
        while (!items.empty() && items.back().empty())
            items.pop_back();
    if (fromStart) {
        const auto firstFilled = std::find_if(
            items.begin(), items.end(), [](const std::string& item) { return !item.empty(); });
        items.erase(items.begin(), firstFilled);
    }
    return JoinItems(items, list.front());
}
