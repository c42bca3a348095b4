// The agent's boxes: the captions, button texts and character set come from its settings file.
#pragma once
#include <string>

class AgentSettings;

void AgentErrorBox(AgentSettings& settings, int selector, const std::string& text);
void AgentAttentionBox(AgentSettings& settings, int selector, const std::string& text);
// True for Yes.
bool AgentConfirmBox(AgentSettings& settings, int selector, const std::string& text);
