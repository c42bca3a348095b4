// The folders a setup run extracts into. A folder is claimed for the life of the process
// through a named mutex: another live run never deletes a folder this run uses, it takes the
// next free name instead ("_2", "_3", ...). A folder is only used when this process made it,
// so it starts empty; a name whose old folder cannot be removed is passed over likewise.
#pragma once
#include <string>

// The work folder of this process, made at the first call (an existing, unclaimed folder of
// that name is removed first) and the same name afterwards; empty when no folder could be made.
std::string WorkFolder();
// Whether this process has made its work folder.
bool WorkFolderMade();
// The alternative work folder under root: root + "_" + a random number, made at the first call;
// empty when no folder could be made.
std::string AlternativeWorkFolder(const std::string& root);
// The alternative work folder if this process made one, else empty.
const std::string& MadeAlternativeWorkFolder();
