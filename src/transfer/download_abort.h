// Set by the main window on a close request, cleared by each transfer before it starts; a
// running transfer stops when it sees it set. Process-wide: see foundation/process_wide_values.h.
#pragma once

bool HTTP_IsAborted();
void HTTP_SetAbort(bool requested);
