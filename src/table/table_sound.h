#pragma once
// The one way the table plays a sound effect. The dealer, the piles and the hand call
// TableSound::Play, which goes to the scene's SoundManager; tests point `player` elsewhere to
// record the plays.
#include <functional>

#include "services/sounds.h"

namespace rummy {

struct TableSound {
    // When set, takes every play instead of the sound player.
    static inline std::function<void(Sound)> player;
    static void Play(Sound s);
};

}  // namespace rummy
