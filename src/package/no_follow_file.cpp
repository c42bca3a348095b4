/*
 * Defines the refusal texts that OpenNoFollow puts into its refusal argument.
 */
#include "package/no_follow_file.h"

const char kRefusedLink[] = "it is a link, and links are never written through";
const char kRefusedNotAFile[] = "it is not a plain file";
