// Path texts: folders with or without their trailing "\", and the parts of a path. Plain
// string work on byte strings, no file-system access.
#pragma once
#include <string>

// Removes one trailing "\" (not from a path of 2 characters or fewer), then adds "\" when
// separator is set. A short path that already ends in "\" keeps its one separator.
//   "C:\" -> "C:\" with the flag, "C:" without; "C:\Temp\" -> "C:\Temp" without.
std::string WithSeparator(const std::string& path, bool separator);
// WithSeparator for a folder that may be unknown: empty stays empty rather than turning into a
// lone "\".
std::string FolderWithSeparator(const std::string& folder, bool separator);
// "\" alone becomes empty; otherwise one trailing "\" is removed.
std::string WithoutSeparator(const std::string& path);
// The part after the last "\", "/" or ":" (the whole text when there is none).
std::string FileNameOf(const std::string& path);
// The part up to and including the last "\", "/" or ":" (empty when there is none), so
// "C:\Apps\a.exe" gives "C:\Apps\" and "C:a.exe" gives "C:".
std::string FolderOf(const std::string& path);
// The text to hand to a free-space query for path; path itself gets every "/" turned into
// "\". Empty stays empty. With forceRoot, or for a path shorter than 3 characters: the
// upper-cased first character + ":\". Otherwise the path is cut before the first "\" from
// its fourth character on, so "C:\Apps\Tools" gives the first-level folder "C:\Apps".
std::string DiskRootOf(std::string& path, bool forceRoot);
// Collapses every run of "\" inside the path to one, keeping the leading "\\" of a network
// path; with dropTrailingSeparator one trailing "\" then goes as in WithoutSeparator.
std::string CleanPath(const std::string& path, bool dropTrailingSeparator);
