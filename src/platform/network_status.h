#pragma once
// Whether the device has a network connection: the question the catalogue's gate asks before it
// sends anything. It asks the device only and reaches no server. On the desktop a network is a
// non-loopback interface that is up and running.
//
// Tests and scripts fake the answer: RUMMY_NETWORK=on|off in the environment, or
// setNetworkFake() (the script's `network on|off`), which wins over the environment.
#include <optional>

namespace rummy::platform {

// Interface flags (as getifaddrs reports them) that count as a network: up, running, not the
// loopback.
bool isNetworkInterface(unsigned flags);
// Whether any interface of the machine counts as a network.
bool anyNetworkInterface();

// The answer the gate gets: the fake in force, else the interfaces.
bool deviceHasNetwork();

// The fake set by setNetworkFake(), else RUMMY_NETWORK ("on" or "off"), else none.
std::optional<bool> networkFake();
// On, off, or nothing (back to the environment and the interfaces).
void setNetworkFake(std::optional<bool> on);

}  // namespace rummy::platform
