#include "platform/network_status.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

#include <cstdlib>
#include <string_view>

namespace rummy::platform {
namespace {
std::optional<bool> g_fake;
}

#ifdef __EMSCRIPTEN__
// The page sees no interfaces; the browser's own word stands for them.
bool isNetworkInterface(unsigned) {
    return false;
}

bool anyNetworkInterface() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}
#else
bool isNetworkInterface(unsigned flags) {
    return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
}

bool anyNetworkInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* i = list; i && !found; i = i->ifa_next)
        found = isNetworkInterface(i->ifa_flags);
    freeifaddrs(list);
    return found;
}
#endif

std::optional<bool> networkFake() {
    if (g_fake) return g_fake;
    // Read each time: tests change the environment as they go, and the gate asks once in 5 s.
    const char* v = std::getenv("RUMMY_NETWORK");
    if (!v) return std::nullopt;
    const std::string_view s = v;
    if (s == "on") return true;
    if (s == "off") return false;
    return std::nullopt;
}

void setNetworkFake(std::optional<bool> on) {
    g_fake = on;
}

bool deviceHasNetwork() {
    if (auto fake = networkFake()) return *fake;
    return anyNetworkInterface();
}

}  // namespace rummy::platform
