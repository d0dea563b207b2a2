#pragma once
// The bridge to the device's system toast. On the desktop the toast is the game's own (bottom,
// two seconds, the length of a short system toast).
#include <string>

#include "engine/node.h"
#include "platform/system_toast.h"

namespace rummy {

class ToastMessageScript : public eng::Behaviour {
  public:
    static ToastMessageScript* instance;
    std::string toastString;

    // Stores the text and shows it from the interface thread.
    void showToastOnUiThread(const std::string& toastString);

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    void showOnUiThread();
    platform::SystemToast* device_ = nullptr;  // taken at the first start
};

}  // namespace rummy
