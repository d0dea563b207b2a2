#include "platform/share.h"

#include <SDL.h>

#include "engine/log.h"

namespace rummy::platform {
namespace {
std::optional<ShareRecord> g_last;
}

bool shareText(const std::string& subject, const std::string& text) {
    g_last = ShareRecord{subject, text};
    // Headless runs without a video subsystem have no clipboard; the record is all there is.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
        eng::Log::write(std::string("share: clipboard not available: ") + SDL_GetError());
    return true;
}

const std::optional<ShareRecord>& lastShare() {
    return g_last;
}
void forgetLastShare() {
    g_last.reset();
}

}  // namespace rummy::platform
