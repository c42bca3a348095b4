// Removal of the launcher's own executable once its process has ended.
#pragma once

// Writes the self-delete batch to the temporary folder, makes the temporary folder the
// current folder (so the launcher's folder is not held open) and starts the batch hidden.
// The batch waits for the executable to become deletable, deletes it, with removeFolder
// removes the (then empty) launcher folder, and deletes itself. shortNames writes 8.3 paths
// without quotes instead of quoted long paths.
void DeleteMySelf(bool removeFolder, bool shortNames);
