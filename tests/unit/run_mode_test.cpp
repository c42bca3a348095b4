/*
 * Checks how the launcher picks its role from the agent flag, the copy-first option, its own file
 * name and the span level, and how window class names come from program names or paths.
 */
#include <gtest/gtest.h>

#include "launcher/run_mode.h"

TEST(DecideRunMode, ByAgentFlagNameAndOptions) {
    struct Case {
        bool agent, copyFirst;
        const char* own;
        int64_t spanLevel;
        RunMode expected;
    } cases[] = {
        {true, false, "Agent.exe", 1, RunMode::AgentFile},
        {true, false, " agent.EXE ", 1, RunMode::AgentFile},   // trimmed, case ignored
        {true, false, "X_agent.exe", 1, RunMode::XCopy},
        {true, true, "x_AGENT.exe", 1, RunMode::XCopy},        // agent roles come first
        {false, false, "X_agent.exe", 1, RunMode::SetupRun},   // no agent flag: a setup run
        {false, false, "agent.exe", 1, RunMode::SetupRun},
        {true, false, "setup.exe", 1, RunMode::SetupRun},      // agent-flagged, other name
        {false, true, "setup.exe", 1, RunMode::Relaunch},
        {false, true, "setup.exe", 2, RunMode::SetupRun},      // the relaunched copy
        {false, true, "setup.exe", 3, RunMode::SetupRun},      // neither relaunches nor deletes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        // The agent name is always agent.exe here, so each case varies only the own name, the two
        // flags and the span level.
        RunModeInput input{c.agent, c.copyFirst, c.own, "agent.exe", c.spanLevel};
        EXPECT_EQ(DecideRunMode(input), c.expected);
    }
}

TEST(WindowClassName, AgentsByNameOthersByPath) {
    // Agent names lose only their last extension and gain the .AutoUpdate. prefix, so agent.v2.exe
    // becomes .AutoUpdate.agent.v2.
    EXPECT_EQ(WindowClassNameFor(true, "agent.v2.exe", "C:\\p\\agent.v2.exe"), ".AutoUpdate.agent.v2");
    EXPECT_EQ(WindowClassNameFor(true, "X_agent.exe", "C:\\p\\X_agent.exe"), ".AutoUpdate.X_agent");
    // A non-agent program uses its full path as the class name, blanks included.
    EXPECT_EQ(WindowClassNameFor(false, "setup.exe", "C:\\Down Loads\\setup.exe"), "C:\\Down Loads\\setup.exe");
    // The X_ copy's class is the same whether or not the given agent name has an extension.
    EXPECT_EQ(AgentCopyClassName("agent.exe"), ".AutoUpdate.X_agent");
    EXPECT_EQ(AgentCopyClassName("agent"), ".AutoUpdate.X_agent");
    EXPECT_EQ(WithoutLastExtension("a.b.c"), "a.b");
}
