/*
 * Subscribes to the click of a Button found on its own node and plays the Ding while a
 * SoundManager exists.
 */
#include "services/animation_manager.h"

#include "engine/components.h"
#include "services/sound_manager.h"

namespace rummy {

void AnimationManager::awake() {
    if (auto* b = node().get<eng::Button>())
        click_ = b->onClick.subscribe([this] { OnButtonClickEvent(); });
}

void AnimationManager::OnButtonClickEvent() {
    if (SoundManager::instance) SoundManager::instance->Play(Sound::Ding);
}

}  // namespace rummy
