// What the information dialog decides without a window: the link it may open, the font of its
// text and where its children go.
#pragma once
#include <string>

// The link without leading and trailing blanks and control characters.
std::string TrimmedLink(const std::string& link);
// Only web addresses are handed to the system shell: the link comes from a file fetched over
// the network, and the shell would as well run a program, open a local file or any other
// scheme's handler. Empty when the link may be opened, else why not.
std::string LinkRefusal(const std::string& link);

// The text's face: Verdana, unless another font than the default Tahoma is named.
std::string InformationTextFace(const std::string& fontName);

struct ChildPlace {
    int X = 0, Y = 0, Width = 0, Height = 0;
};
struct InformationLayout {
    ChildPlace Text, Button;
    int BandTop = 0;  // the line above the button band; the band starts one pixel below
};
// The text fills the client area but for the button band (43 pixels, only with a link); the
// button, 160 x 25, is centred in the band.
InformationLayout LayOutInformation(int clientWidth, int clientHeight, bool hasLink);
