/*
 * Names the folder "SETUP_" plus the low 16 bits of the packed time: 0x00015678 gives SETUP_22136.
 */
#include "package/work_folder.h"

#include "foundation/text_utils.h"

std::string WorkFolderName(const std::string& tempFolderWithSeparator, uint32_t packedFileTime) {
    return tempFolderWithSeparator + "SETUP_" + IntText(packedFileTime & 0xFFFF);
}
