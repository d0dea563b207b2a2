#pragma once
// Push messages. A device registers with the messaging service and is told its registration
// token and every message that arrives, asynchronously. The desktop form makes a token when it
// starts and takes messages from a local inbox (tests and tools post to it); both are handed to
// the subscribers when the service is pumped, once a frame, as an SDK would call back later.
#include <deque>
#include <functional>
#include <string>

#include "engine/event.h"

namespace rummy::platform {

struct PushMessage {
    std::string from;
    std::string body;
};

class PushMessaging {
  public:
    // The service of this run, made (and its token with it) on first use.
    static PushMessaging& instance();

    using TokenHandler = std::function<void(const PushMessaging& sender, const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessaging& sender, const PushMessage& m)>;
    // A new token listener is told the token at the next pump, as the SDK does after it
    // registers.
    [[nodiscard]] eng::Subscription subscribeTokenReceived(TokenHandler h);
    [[nodiscard]] eng::Subscription subscribeMessageReceived(MessageHandler h);

    const std::string& token() const { return token_; }
    // The local inbox: the message is delivered at the next pump().
    void post(PushMessage m);
    // Tells the token to the listeners if one has come since, then every message that has
    // arrived (messages wait in the inbox while nobody listens).
    void pump();

  private:
    PushMessaging();
    std::string token_;
    eng::Event<const PushMessaging&, const std::string&> tokenReceived_;
    eng::Event<const PushMessaging&, const PushMessage&> messageReceived_;
    bool tokenPending_ = false;
    std::deque<PushMessage> inbox_;
};

}  // namespace rummy::platform
