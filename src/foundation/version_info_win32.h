// The file version of an executable's version resource.
#pragma once
#include <string>

// "major.minor.release.build" of file (empty: the launcher itself), shaped by digits and
// parts as ShapeVersionText does. A file without a readable version resource gives the
// empty text and a debug line.
std::string GetExeVersion(const std::string& file = "", int digits = 1, int parts = 4);
