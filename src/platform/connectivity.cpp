#include "platform/connectivity.h"

namespace rummy::platform {

// Without an HTTP client yet, a check is never answered.
struct ConnectivityCheck::State {
    Done done;
};

ConnectivityCheck::ConnectivityCheck() = default;
ConnectivityCheck::ConnectivityCheck(ConnectivityCheck&&) noexcept = default;
ConnectivityCheck& ConnectivityCheck::operator=(ConnectivityCheck&&) noexcept = default;
ConnectivityCheck::~ConnectivityCheck() = default;

ConnectivityCheck ConnectivityCheck::start(const std::string&, Done done) {
    ConnectivityCheck c;
    c.state_ = std::make_unique<State>();
    c.state_->done = std::move(done);
    return c;
}

bool ConnectivityCheck::pending() const {
    return state_ != nullptr;
}

void ConnectivityCheck::cancel() {
    state_.reset();
}

std::string probeHttpsUrl() {
    return "https://www.google.com/";
}
std::string probeHttpUrl() {
    return "http://www.google.com/";
}

}  // namespace rummy::platform
