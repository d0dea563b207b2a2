#pragma once
// Whether the internet is reachable, as the advertising manager answers it: every read starts a
// new check (a GET of the probe's plain-HTTP address) and gives the answer of the last one that
// finished, true before any has. The check in flight belongs to the scene's InternetStatus
// object and is dropped with it; the last answer is kept for the run.
#include "engine/node.h"
#include "platform/connectivity.h"

namespace rummy {

class InternetStatus : public eng::Behaviour {
  public:
    static inline InternetStatus* instance = nullptr;

    // Starts a check (unless one is running) and returns the last answer.
    static bool isInternetAvailabel();
    // The last answer without starting a check.
    static bool lastAnswer() { return answer_; }
    // Forgets the answer (tests).
    static void reset() { answer_ = true; }

    void startCheck();
    bool checking() const { return check_.pending(); }

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    static inline bool answer_ = true;
    platform::ConnectivityCheck check_;
};

}  // namespace rummy
