/*
 * Passes a text to the platform's system toast, or to the game's own Toast when the platform
 * offers none. The text waits in toastString until the task handed to runOnUiThread reads it.
 */
#include "services/toast_message_script.h"

#include "engine/log.h"
#include "services/toast.h"

namespace rummy {

ToastMessageScript* ToastMessageScript::instance = nullptr;

namespace {
platform::SystemToast& desktopToast() {
    static platform::DesktopSystemToast toast([](const std::string& text) {
        Toast::ShowToast(text, Toast::POSITION::BOTTOM, Toast::LENGTH::MEDIUM);
    });
    return toast;
}
}  // namespace

void ToastMessageScript::awake() {
    // The first one registers; later ones stay but do not take over.
    if (!instance) instance = this;
}

void ToastMessageScript::onDestroy() {
    if (instance == this) instance = nullptr;
}

// Keeps a device already chosen, so the early call from showToastOnUiThread and the regular start
// can both happen, in either order.
void ToastMessageScript::start() {
    if (!device_) device_ = platform::systemToast() ? platform::systemToast() : &desktopToast();
}

void ToastMessageScript::showToastOnUiThread(const std::string& text) {
    toastString = text;
    if (!device_) start();  // called before the first frame
    device_->runOnUiThread([this] { showOnUiThread(); });
}

void ToastMessageScript::showOnUiThread() {
    eng::Log::write(node().name() + ": Running on UI thread");
    device_->makeTextAndShow(toastString);
}

}  // namespace rummy
