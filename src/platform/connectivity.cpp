#include "platform/connectivity.h"

#include <atomic>

#include "platform/http.h"
#include "platform/web_settings.h"

namespace rummy::platform {

struct ConnectivityCheck::State {
    HttpCall call;  // its destruction cancels the request and drops a late answer
};

// These are defaulted here because unique_ptr needs the complete State to destroy it, and the
// header only declares it.
ConnectivityCheck::ConnectivityCheck() = default;
ConnectivityCheck::ConnectivityCheck(ConnectivityCheck&&) noexcept = default;
ConnectivityCheck& ConnectivityCheck::operator=(ConnectivityCheck&&) noexcept = default;
ConnectivityCheck::~ConnectivityCheck() = default;

namespace {
std::atomic<bool> checkOn{true};
}  // namespace

void setConnectionCheckOn(bool on) {
    checkOn = on;
}
bool connectionCheckOn() {
    return checkOn;
}

ConnectivityCheck ConnectivityCheck::start(const std::string& url, Done done) {
    ConnectivityCheck c;
    c.state_ = std::make_unique<State>();
    // Switched off: no address, which the client refuses without sending anything; the
    // refusal comes back in a later frame like any other answer.
    c.state_->call = Http::get(checkOn ? url : std::string(), [done = std::move(done)](const HttpResponse& r) {
        if (done) done(r.ok());
    });
    return c;
}

bool ConnectivityCheck::pending() const {
    // A check that is default-built, moved from or cancelled has no state, so it is not pending.
    return state_ && state_->call.active() && !state_->call.done();
}

void ConnectivityCheck::cancel() {
    state_.reset();
}

std::string probeHttpsUrl() {
    return WebSettings::get().probeHttps.url();
}
std::string probeHttpUrl() {
    return WebSettings::get().probeHttp.url();
}

}  // namespace rummy::platform
