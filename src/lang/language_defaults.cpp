/*
 * Holds the launcher's built-in texts as a fixed array of key and text pairs and finds one by key,
 * for when a package's language table lacks it. Placeholders such as <DRIVE> and tags such as <P>
 * are kept in the texts as written.
 */
#include "lang/language_defaults.h"

namespace {

// One key and its text, both pointing at string literals that live for the whole run.
struct DefaultText {
    const char* Key;
    const char* Text;
};

constexpr DefaultText kDefaults[] = {
    {"s0", "Vellum Installation Suite"},
    {"s1", "Extracting Files..."},
    {"s2", "Vellum will extract files to your Temp Drive (<DRIVE>)<P>"},
    {"s3", "Limited Free Space on your Temp Drive! (<DRIVE>)<P>"},
    {"s4", "<P>Estimated space required on your Temp drive is: <T>  <SPACE_REQ> MB<P>"},
    {"s5", "Free space available on your Temp drive is: <T>  <SPACE_AVAIL> MB<P>"},
    {"s6", "<P>Continue with Setup?<P>"},
    {"s7", "Bad CRC!<P>This indicates that your setup file might be corrupted..."},
    {"s8", "Please insert <B>DISK #<DISK_NUM></B> and press OK to continue"},
    {"s10", "Downloading File..."},
    {"s11", "<b>INTERNET DOWNLOAD</b><p><p>Vellum will download the Setup File from the Internet...<p>Please make "
            "sure your Internet connection is properly set.<p><p>Continue with Setup?<p><P>Size: <SIZE> MB<P>"},
    {"s12", "No valid Internet Connection.<p>Can not Download File!"},
    {"BtnText", kDefaultButtonList},
    {"Attention", "Attention"},
    {"Confirm", "Confirm"},
    {"Error", "Error"},
};

}  // namespace

// A linear search over the array; keys compare exactly, case included, so "btntext" finds nothing
// and gives the empty text.
std::string BuiltInLanguageText(const std::string& key) {
    for (const DefaultText& entry : kDefaults)
        if (key == entry.Key) return entry.Text;
    return std::string();
}
