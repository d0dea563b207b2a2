#pragma once
// The device's own short toast. Android: Toast.makeText(context, text, LENGTH_SHORT).show(),
// run on the activity's interface thread. The desktop has neither, so its form runs the work at
// once on the main thread and shows the text through whatever the app installs (the game's own
// toast).
#include <functional>
#include <string>

namespace rummy::platform {

class SystemToast {
  public:
    virtual ~SystemToast() = default;
    // Runs `work` on the interface thread.
    virtual void runOnUiThread(std::function<void()> work) = 0;
    // Shows `text` for the system's short time; call it from the interface thread.
    virtual void makeTextAndShow(const std::string& text) = 0;
};

class DesktopSystemToast : public SystemToast {
  public:
    using Shower = std::function<void(const std::string&)>;
    explicit DesktopSystemToast(Shower show) : show_(std::move(show)) {}
    void runOnUiThread(std::function<void()> work) override {
        if (work) work();
    }
    void makeTextAndShow(const std::string& text) override {
        if (show_) show_(text);
    }

  private:
    Shower show_;
};

// The device's system toast; null until the app installs one (a device port installs its own).
SystemToast* systemToast();
void setSystemToast(SystemToast* toast);

}  // namespace rummy::platform
