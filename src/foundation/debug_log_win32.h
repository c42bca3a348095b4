// The run log: "X_" + the launcher's name with ".log", beside the launcher, written only
// when the switch is on (an update agent whose package asks for it). Every line carries
// the local time, the thread id and the indent.
#pragma once
#include <string>

void SetRunLogSwitch(bool on);
bool RunLogSwitch();
// Text between the thread id and the message; three blanks until changed.
void SetLogIndent(const std::string& indent);
// The run-log path, fixed at the first use.
std::string LogFilePath();
// Appends one line (open, append, close) when the switch is on; failures are ignored.
void LogLine(const std::string& message);
