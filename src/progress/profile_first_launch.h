#pragma once
// The profile's part of a first start: the first-launch values of the preference store (the
// purse of INIT_CHIPS coins, the name "Guest", sound and notifications on, background 0),
// written once when the main menu first runs.
#include <string>

namespace rummy {

struct ProfileFirstLaunch {
    // The name shown before the player picks one.
    static inline std::string _userName = "Guest";
    // Writes the values when "isFirstGameLaunch" reads 0; true when it wrote them.
    static bool Apply();
};

}  // namespace rummy
