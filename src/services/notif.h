#pragma once
// Push messages: at its first start it listens to the messaging service and logs the
// registration token and the sender of each message. On a phone the system shows the message;
// the desktop has no such service here, so the message's text is shown as a toast. It lives on
// the scene controller's object, one for the run.
#include <string>

#include "engine/event.h"
#include "engine/node.h"
#include "platform/push.h"

namespace rummy {

class Notif : public eng::Behaviour {
  public:
    void OnTokenReceived(const platform::PushMessaging& sender, const std::string& token);
    void OnMessageReceived(const platform::PushMessaging& sender, const platform::PushMessage& e);
    // What the desktop's toast says for a message: its text on one line, at most kShownChars
    // bytes of whole characters (its sender when it has no text).
    static std::string shownText(const platform::PushMessage& e);
    static constexpr size_t kShownChars = 160;

  protected:
    void start() override;
    // The desktop service calls back from the frame loop, as the SDK would from its own thread.
    void update() override { platform::PushMessaging::instance().pump(); }
    void onDestroy() override;

  private:
    eng::Subscription token_, message_;
};

}  // namespace rummy
