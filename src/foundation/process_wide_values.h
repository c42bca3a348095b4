// The values the portable core keeps for the whole process, all listed here. They are few on
// purpose: what one operation needs belongs to its request or its caller (an extraction's
// failure count is its caller's: the launcher keeps one for its run and hands it to the setup
// run through its SetupHost).
//
// How they are kept: a value lives in the .cpp of the subsystem whose code reads it, in that
// file's anonymous namespace, under the name of the value; no other file sees the variable.
// It is read through functions of the subsystem's header and set through "Set" + the value's
// name. A group of values that changes together is a struct reached through "Process" + its
// name; only the shell's top level takes it from there, and the core's functions get it as a
// parameter. Tests set the values they rely on before they use them.
//
// The core itself never sets a value from the system: the shell does, through these setters.
// This file declares nothing; the lines point to where each value is.
//
// Decimal separator: foundation/text_utils.h, DecimalSeparator(), SetDecimalSeparator().
//   FloatText's separator, so every size the user reads ("150,0 MB") is in the user's number
//   format, which holds for the whole run. The launcher sets it at its start from the user's
//   locale; '.' until then, and in vpack, which sets none.
//
// User's language: lang/language_table.h, UserLanguageName(), SetUserPrimaryLanguageId().
//   The primary language id of the thread locale, which picks the language section. The
//   launcher sets it at its start; English until then.
//
// Language section: lang/language_table.h, CachedLanguageSection(), ResetLanguageSectionCache().
//   The section chosen at the first text looked up through any package and kept, so that all
//   texts of a run come from one section. Only tests reset it.
//
// Download abort: transfer/download_abort.h, HTTP_IsAborted(), HTTP_SetAbort() (the names the
//   HTTP client has always given them, an exception to the naming above).
//   Set by the main window when it is asked to close, is destroyed or ends its message loop;
//   cleared by each transfer before it starts, and polled by a running one. The close request
//   reaches the window procedure while the transfer pumps messages on the same thread, with no
//   caller between the two that could carry it.
//
// Agent state: update/agent_state.h, ProcessAgentState().
//   The update agent's tick count, cycle, activity and life countdown, kept from one timer tick
//   of its main window to the next and changed by the agent messages, all on that one thread.
//
// Transient overrides: settings/transient_overrides.h, ProcessOverrides().
//   The eight values that stand in for switches of the update description: given on the
//   command line (/TRANSIENTx=) at start and changed by agent messages.
//
// Placeholder values: folders/placeholders.h, ProcessPlaceholderValues(), SetInstallFolders().
//   The installation, shared and auxiliary folders that "<InstallDir>" and its kin stand for,
//   set by the update agent from its settings file, and what an installation may add (its
//   variables, value provider, last exit code, required space, service files), which the
//   launcher leaves empty.
//
// Run-time folders: folders/run_time_folders.h, ProcessRunTimeFolders().
//   The eight definitions, each slot's folder once resolved, the not-found flag and the two
//   hooks of an installation; the launcher defines none, so its slots resolve to empty texts.
//
// One cache holds no value of its own: the Windows half of package/no_follow_file keeps the
// resolved path of the last folder written to, because extraction writes a whole run into one
// folder.
#pragma once
