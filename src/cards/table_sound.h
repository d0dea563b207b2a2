#pragma once
// The one way the table plays a sound effect. The dealer, the piles and the hand call
// TableSound::Play; the scene points `player` at the sound player (tests record the plays).
// Without a player nothing is heard, which is what a table without a sound player means.
#include <functional>

#include "cards/enums.h"

namespace rummy {

struct TableSound {
    static inline std::function<void(Sound)> player;
    static void Play(Sound s) {
        if (player) player(s);
    }
};

}  // namespace rummy
