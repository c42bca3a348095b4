// Shutting the product's running program down before its update runs.
#pragma once
#include <string>

#include "update/shut_down_method.h"

// The box of "Issue a Message Box": the question (the s15 text, "PROG_NAME" not yet replaced),
// its caption, button list and character set.
struct ShutDownBox {
    std::string Question;
    std::string Caption;
    std::string ButtonList;
    int Charset = 0;
};

// Makes the program (its path, placeholders already expanded) end by the method text and waits
// for its end, without limit, unless the method is "Don't Shut Down". Returns the state.
ShutDownState ShutDownProcess(const std::string& programPath, const std::string& methodText, const ShutDownBox& box);
