// What the launcher and an installer engine agree on: the switches it passes and the names
// through which the two coordinate.
#pragma once

// Global atom that exists while the engine runs; the engine removes it once the setup has
// completed. Followed by the thread tag.
inline constexpr char kCompletionAtomPrefix[] = "KhapArtyuhDbkiFehgiVgBwkise";
// The launcher waits while a window of this class (followed by the thread tag) exists.
inline constexpr char kEngineDialogClassPrefix[] = ".SDialog_Class_Name.";
// "/TH_ID=" + thread tag ("_" + the launcher's thread id).
inline constexpr char kThreadTagSwitch[] = "/TH_ID";
