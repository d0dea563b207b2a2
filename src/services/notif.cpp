/*
 * Connects the push messaging service to the log and the toasts. start() subscribes, update()
 * pumps the service each frame, and the two handlers receive what it delivers until onDestroy()
 * ends the subscriptions.
 */
#include "services/notif.h"

#include "engine/log.h"
#include "engine/one_line.h"
#include "services/toast.h"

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
    // The callbacks capture `this`, so they must be gone before the object is.
    token_.reset();
    message_.reset();
}

void Notif::OnTokenReceived(const platform::PushMessaging&, const std::string& token) {
    eng::Log::write("Received Reg Token:" + token);
}

void Notif::OnMessageReceived(const platform::PushMessaging&, const platform::PushMessage& e) {
    // The sender is outside text; put on one line, it cannot forge further log lines.
    eng::Log::write("Received a new Message from:" + eng::oneLine(e.from));
    const std::string text = shownText(e);
    if (!text.empty()) Toast::ShowToast(text, Toast::POSITION::TOP, Toast::LENGTH::LONG);
}

std::string Notif::shownText(const platform::PushMessage& e) {
    // Outside text: control bytes become spaces, bytes outside well-formed UTF-8 are dropped,
    // and it stops at a whole character once it is long enough.
    const std::string_view in = e.body.empty() ? e.from : e.body;
    std::string text;
    for (size_t i = 0; i < in.size();) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (c < 0x20 || c == 0x7F) {
            text += ' ';
            ++i;
            continue;
        }
        const size_t n = eng::utf8SequenceLength(in.substr(i));
        // Moving on by a single byte lets the reading resume at the next well-formed character.
        if (n == 0) {
            ++i;
            continue;
        }
        // Tested before appending: with 159 bytes kept, a three-byte letter would make 162, so the
        // text ends there rather than in half a letter.
        if (text.size() + n > kShownChars) return text + "…";
        text.append(in.substr(i, n));
        i += n;
    }
    return text;
}

}  // namespace rummy
