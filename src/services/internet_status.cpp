#include "services/internet_status.h"

#include "platform/web_settings.h"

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
    // Any failure, of the transport or an HTTP error status, counts as no connection.
    call_ = platform::Http::get(platform::WebSettings::get().probeHttp.url(),
                                [](const platform::HttpResponse& r) { answer_ = r.ok(); });
}

}  // namespace rummy
