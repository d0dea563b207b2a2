#include "platform/share.h"

#include "engine/log.h"
#include "engine/sdl/system.h"

namespace rummy::platform {
namespace {
std::optional<ShareRecord> g_last;
}

bool shareText(const std::string& subject, const std::string& text) {
    g_last = ShareRecord{subject, text};
    // Headless runs without a video subsystem have no clipboard; the record is all there is.
    if (std::string error; !eng::sdl::setClipboardText(text, error))
        eng::Log::write("share: clipboard not available: " + error);
    return true;
}

const std::optional<ShareRecord>& lastShare() {
    return g_last;
}
void forgetLastShare() {
    g_last.reset();
}

}  // namespace rummy::platform
