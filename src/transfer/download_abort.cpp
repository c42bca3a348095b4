#include "transfer/download_abort.h"

namespace {
bool abortRequested = false;
}

bool DownloadAbortRequested() {
    return abortRequested;
}

void SetDownloadAbort(bool requested) {
    abortRequested = requested;
}
