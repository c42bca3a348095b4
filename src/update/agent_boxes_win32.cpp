/*
 * Wraps the shared message boxes for the agent: each call takes its caption, button list and
 * character set from the agent's settings.
 */
#include "update/agent_boxes_win32.h"

#include "settings/agent_settings.h"
#include "ui/rich_message_box_win32.h"

void AgentErrorBox(AgentSettings& settings, int selector, const std::string& text) {
    ErrorBox(selector, text, settings.MsgBoxError(), settings.MsgBoxBtnText(), settings.MsgBoxCharSet());
}

// The attention and confirm boxes both pass a timeout of 0 to the shared box.
void AgentAttentionBox(AgentSettings& settings, int selector, const std::string& text) {
    AttentionBox(selector, text, settings.MsgBoxAttention(), settings.MsgBoxBtnText(), settings.MsgBoxCharSet(), 0);
}

bool AgentConfirmBox(AgentSettings& settings, int selector, const std::string& text) {
    return ConfirmBox(selector, text, settings.MsgBoxConfirm(), settings.MsgBoxBtnText(), settings.MsgBoxCharSet(), 0);
}
