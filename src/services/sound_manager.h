#pragma once
// Sound effects: one clip per Sound value, played once over whatever is playing, and the on/off
// switch kept in the saved choice "sound" (1 on; 0, unset or any other value off).
#include <array>
#include <string>

#include "engine/node.h"
#include "engine/render_list.h"
#include "services/sounds.h"

namespace rummy {

// One clip per Sound value (services/sounds.h), indexed by it.
constexpr int kSoundCount = 12;

// "CardDeal.wav" …, the files made at build time by tools/gen_sounds.
const char* soundFileName(Sound s);
// The folder of the sound files: eng::AssetPaths::assetsDir() + "/sounds".
std::string soundsDir();

class SoundManager : public eng::Behaviour {
  public:
    static SoundManager* instance;
    // Shared by the sound managers of every scene for the whole run.
    static bool soundStatus;

    // Clip ids (eng::Audio) by Sound value; -1 for a clip that could not be loaded.
    std::array<int, kSoundCount> soundFiles;
    // [0] sound off, [1] sound on.
    std::array<eng::SpritePtr, 2> volumeSprite;
    // The sound button's picture (a node with an eng::Picture); may be empty.
    eng::NodeRef volumeImage;

    SoundManager();
    // The sound button's picture and its two sprites, known before awake() shows the icon.
    SoundManager(eng::NodeRef volumeImage, std::array<eng::SpritePtr, 2> volumeSprite);

    void Play(int index);
    void Play(Sound s) { Play(static_cast<int>(s)); }
    // Bound to the sound button: flips the switch, saves 1 or 0, refreshes the button.
    void changeStatus();
    void showIcon();

    // The run's clips, loaded from soundsDir() the first time they are asked for (again after
    // the audio backend has changed, since clip ids belong to it).
    static const std::array<int, kSoundCount>& clips();

  protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace rummy
