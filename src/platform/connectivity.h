#pragma once
// The connectivity probe: one GET of a well-known page. It counts as reached when the request
// finished without a transport error and without an HTTP error status. The address is a
// setting with two forms (HTTPS for the loading screen, plain HTTP for the advertising
// manager); tests point either at a server of their own.
#include <functional>
#include <memory>
#include <string>

namespace rummy::platform {

class ConnectivityCheck {
  public:
    using Done = std::function<void(bool reached)>;

    ConnectivityCheck();
    ConnectivityCheck(ConnectivityCheck&&) noexcept;
    ConnectivityCheck& operator=(ConnectivityCheck&&) noexcept;
    ~ConnectivityCheck();

    // Starts a check of `url`; `done` runs on the main thread in a later frame, unless the
    // check is cancelled or destroyed first.
    static ConnectivityCheck start(const std::string& url, Done done);
    // Started and not yet answered.
    bool pending() const;
    void cancel();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The player's setting: off, a check sends nothing and answers "not reached" in a later frame,
// as with no connection. On by default.
void setConnectionCheckOn(bool on);
bool connectionCheckOn();

// The probe address in its two forms.
std::string probeHttpsUrl();
std::string probeHttpUrl();

}  // namespace rummy::platform
