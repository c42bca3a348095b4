// Where an installed vpack finds the launcher stub: the package of the publisher's tools puts
// vpack in PREFIX/bin and launcher.exe in PREFIX/share/vellum, so a setup can be built without
// --stub.
#pragma once
#include <string>

inline constexpr char kInstalledStubFolder[] = "share/vellum";

// The stub beside an installed vpack, or "" when vpack does not run from such an installation
// (a build tree, or vpack.exe).
std::string InstalledStub();
