#pragma once
// Push messages: at its first start it listens to the messaging service and logs the
// registration token and the sender of each message. Nothing else is done with either; showing
// notifications is the system's business.
#include <string>

#include "engine/event.h"
#include "engine/node.h"
#include "platform/push.h"

namespace rummy {

class Notif : public eng::Behaviour {
  public:
    void OnTokenReceived(const platform::PushMessaging& sender, const std::string& token);
    void OnMessageReceived(const platform::PushMessaging& sender, const platform::PushMessage& e);

  protected:
    void start() override;
    // The desktop service calls back from the frame loop, as the SDK would from its own thread.
    void update() override { platform::PushMessaging::instance().pump(); }
    void onDestroy() override;

  private:
    eng::Subscription token_, message_;
};

}  // namespace rummy
