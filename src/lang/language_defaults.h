// The texts the launcher shows when its package's language table lacks them.
#pragma once
#include <string>

// The buttons' captions by index, the built-in "BtnText".
constexpr char kDefaultButtonList[] = "|&OK|&Cancel|&Yes|&No|&Abort|&Retry|&Ignore|";

// The built-in text of a language-table key ("s0" to "s12", "BtnText", "Attention", "Confirm",
// "Error"); empty for any other key.
std::string BuiltInLanguageText(const std::string& key);
