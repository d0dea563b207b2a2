/*
 * Turns the push service's two events into log lines: start holds a subscription for each, the
 * per-frame pump drives delivery, and onDestroy ends both.
 */
#include "services/notif.h"

#include "engine/log.h"

namespace rummy {

void Notif::start() {
    auto& push = platform::PushMessaging::instance();
    token_ = push.subscribeTokenReceived(
        [this](const platform::PushMessaging& s, const std::string& t) { OnTokenReceived(s, t); });
    message_ = push.subscribeMessageReceived(
        [this](const platform::PushMessaging& s, const platform::PushMessage& m) {
            OnMessageReceived(s, m);
        });
}

void Notif::onDestroy() {
    // The handlers capture this, so they must be dropped before the object is gone.
    token_.reset();
    message_.reset();
}

void Notif::OnTokenReceived(const platform::PushMessaging&, const std::string& token) {
    eng::Log::write("Received Reg Token:" + token);
}

void Notif::OnMessageReceived(const platform::PushMessaging&, const platform::PushMessage& e) {
    eng::Log::write("Received a new Message from:" + e.from);
}

}  // namespace rummy
