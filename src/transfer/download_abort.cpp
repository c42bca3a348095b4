/*
 * Holds the abort flag that transfers poll and the main window sets.
 */
#include "transfer/download_abort.h"

namespace {
bool downloadAbortRequested = false;  // process-wide: see foundation/process_wide_values.h
}

bool HTTP_IsAborted() {
    return downloadAbortRequested;
}

void HTTP_SetAbort(bool requested) {
    downloadAbortRequested = requested;
}
