/*
 * Sends a sound to the hook, else the SoundManager, else drops it.
 */
#include "table/table_sound.h"

#include "services/sound_manager.h"

namespace rummy {

void TableSound::Play(Sound s) {
    if (player) {
        player(s);
    } else if (SoundManager::instance) {
        SoundManager::instance->Play(s);
    }
}

}  // namespace rummy
