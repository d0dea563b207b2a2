#pragma once
// Sharing a text with other apps. Android: the ACTION_SEND intent ("text/plain", subject and
// text), started without a chooser. Desktop: there is no share sheet, so the text goes to the
// clipboard.
#include <optional>
#include <string>

namespace rummy::platform {

struct ShareRecord {
    std::string subject, text;
};

// Hands the text over and returns at once. True when the app should tell the player where the
// text went (the desktop's clipboard); false when the system shows its own interface.
bool shareText(const std::string& subject, const std::string& text);

// The last share of this run, for tests and scripted checks.
const std::optional<ShareRecord>& lastShare();
void forgetLastShare();

}  // namespace rummy::platform
