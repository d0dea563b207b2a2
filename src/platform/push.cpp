#include "platform/push.h"

#include <unistd.h>

#include <cstdio>

#include "engine/wall_clock.h"

namespace rummy::platform {

PushMessaging& PushMessaging::instance() {
    static PushMessaging service;
    return service;
}

PushMessaging::PushMessaging() {
    // A token only has to be unique to this install and run; it is not game randomness, so it
    // comes from the clock and the process rather than the game's seeded generator.
    const auto now = static_cast<int64_t>(eng::WallClock::unixTime() * 1e6);
    uint64_t h = 1469598103934665603ull;
    for (uint64_t v : {static_cast<uint64_t>(now), static_cast<uint64_t>(::getpid())}) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "desktop-%016llx", static_cast<unsigned long long>(h));
    token_ = buf;
}

eng::Subscription PushMessaging::subscribeTokenReceived(TokenHandler h) {
    tokenPending_ = true;
    return tokenReceived_.subscribe(std::move(h));
}

eng::Subscription PushMessaging::subscribeMessageReceived(MessageHandler h) {
    return messageReceived_.subscribe(std::move(h));
}

void PushMessaging::post(PushMessage m) {
    inbox_.push_back(std::move(m));
}

void PushMessaging::pump() {
    if (tokenPending_) {
        tokenPending_ = false;
        tokenReceived_.raise(*this, token_);
    }
    while (!inbox_.empty() && messageReceived_.size() > 0) {
        const PushMessage m = std::move(inbox_.front());
        inbox_.pop_front();
        messageReceived_.raise(*this, m);
    }
}

}  // namespace rummy::platform
