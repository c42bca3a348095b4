#pragma once

// The launcher's run, from the start banners to the end banners; its result is the process's
// exit code.
int RunLauncher();
