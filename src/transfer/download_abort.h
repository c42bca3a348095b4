// Set by the main window on a close request, cleared by each transfer before it starts; a
// running transfer stops when it sees it set.
#pragma once

bool DownloadAbortRequested();
void SetDownloadAbort(bool requested);
