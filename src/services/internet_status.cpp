/*
 * Runs at most one connectivity check at a time and keeps its result in a static, so a read
 * returns at once without waiting for the check it starts.
 */
#include "services/internet_status.h"

namespace rummy {

void InternetStatus::awake() {
    if (!eng::SingleInstance<InternetStatus>::claim(this)) return;
    startCheck();
}

void InternetStatus::onDestroy() {
    eng::SingleInstance<InternetStatus>::release(this);
}

bool InternetStatus::isInternetAvailabel() {
    if (instance) instance->startCheck();
    return answer_;
}

void InternetStatus::startCheck() {
    if (checking()) return;
    check_ = platform::ConnectivityCheck::start(platform::probeHttpUrl(),
                                                [](bool reached) { answer_ = reached; });
}

}  // namespace rummy
