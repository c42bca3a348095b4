#include "transfer/download_abort.h"

namespace {
bool downloadAbortRequested = false;  // process-wide: see foundation/process_wide_values.h
}

bool DownloadAbortRequested() {
    return downloadAbortRequested;
}

void SetDownloadAbortRequested(bool requested) {
    downloadAbortRequested = requested;
}
