#pragma once
// The invitation the share button sends: a text in the player's language, a line break and the
// store listing link, with the subject "Marvique". On the desktop it lands on the clipboard and
// a toast says so.
#include <string>

#include "engine/node.h"

namespace rummy {

class ShareApp : public eng::Behaviour {
  public:
    const std::string en;
    const std::string hi;
    const std::string gu;
    const std::string subject;

    ShareApp();

    // Bound to the share button.
    void shareText();
    // The text shareText() sends for a language value ("Hindi", "Gujarati", anything else).
    std::string textFor(const std::string& language) const;

    static constexpr const char* kCopiedToast = "Invitation copied to the clipboard";
};

}  // namespace rummy
