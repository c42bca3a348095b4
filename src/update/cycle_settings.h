// What the update cycle and its checks read from the settings file and the update description.
#pragma once
#include <cstdint>
#include <functional>

#include "settings/agent_settings.h"
#include "update/update_cycle.h"
#include "update/update_rules.h"

// The cycle's values, the switches with their transient overrides, the texts with their
// defaults.
UpdateCycleSettings ReadUpdateCycleSettings(AgentSettings& settings);

// The ordered checks of a fetched description (GetOkToPerformAU) on the two files; sizeFits is
// asked last, and only when every other check passed.
UpdateChecks UpdateChecksFor(AgentSettings& settings, bool fetched, bool requestedCheck, int64_t now,
                             std::function<bool()> sizeFits);
