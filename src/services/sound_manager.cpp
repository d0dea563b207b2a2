/*
 * Plays short effects by index and keeps the sound switch, its saved value and its icon in
 * agreement. Clips are loaded into a file-wide cache, and the instance that wins the claim copies
 * their ids when it awakes. The on/off state is static, so Play and changeStatus work on the same
 * switch whichever object they are called on.
 */
#include "services/sound_manager.h"

#include "engine/asset_paths.h"
#include "engine/audio.h"
#include "engine/components.h"
#include "store/user_prefs.h"

namespace rummy {

SoundManager* SoundManager::instance = nullptr;
bool SoundManager::soundStatus = false;

namespace {
// The position in this table is the Sound value and also the index Play takes, so the order must
// match the enum.
constexpr const char* kFiles[kSoundCount] = {
    "CardDeal.wav",       "CardGroup.wav",      "CardPull.wav",  "CardPut.wav",
    "CardShuffleCut.wav", "GameWin.wav",        "GameLoose.wav", "CoinCollect.wav",
    "Ding.wav",           "MagicChestFull.wav", "CardFlick.wav", "GameDeclare.wav",
};

struct ClipCache {
    std::array<int, kSoundCount> ids;
    const eng::AudioBackend* backend = nullptr;
    int clipCount = -1;  // the backend's count right after loading; fewer means it was reset
};
ClipCache g_clips;
}  // namespace

const char* soundFileName(Sound s) {
    const int i = static_cast<int>(s);
    return i >= 0 && i < kSoundCount ? kFiles[i] : "";
}

std::string soundsDir() {
    return eng::AssetPaths::assetsDir() + "/sounds";
}

const std::array<int, kSoundCount>& SoundManager::clips() {
    // Scenes come and go; the clips are loaded once for the backend that plays them.
    const eng::AudioBackend* backend = &eng::Audio::backend();
    // The cached backend starts as null, so the first call loads. Later calls reload when the
    // backend is a different object or has lost clips: if the count was 12 after loading and now
    // reads 0, the stored ids no longer refer to anything. Clips added by others only raise the
    // count and cause no reload.
    if (g_clips.backend != backend || eng::Audio::clipCount() < g_clips.clipCount) {
        const std::string dir = soundsDir();
        for (int i = 0; i < kSoundCount; ++i)
            g_clips.ids[i] = eng::Audio::loadClip(dir + "/" + kFiles[i]);
        g_clips.backend = backend;
        g_clips.clipCount = eng::Audio::clipCount();
    }
    return g_clips.ids;
}

SoundManager::SoundManager() {
    // The ids stay at -1 until awake has claimed the instance and copied the real ones.
    soundFiles.fill(-1);
}

SoundManager::SoundManager(eng::NodeRef image, std::array<eng::SpritePtr, 2> sprites)
    : volumeSprite(std::move(sprites)), volumeImage(std::move(image)) {
    soundFiles.fill(-1);
}

void SoundManager::awake() {
    if (!eng::SingleInstance<SoundManager>::claim(this)) return;
    soundFiles = clips();
    // Only a saved value of exactly 1 turns sound on.
    soundStatus = UserPrefs::Sound == 1;
    showIcon();
}

void SoundManager::onDestroy() {
    eng::SingleInstance<SoundManager>::release(this);
}

void SoundManager::Play(int index) {
    // The range check guards the array access below, since callers pass a plain int.
    if (!soundStatus || index < 0 || index >= kSoundCount) return;
    eng::Audio::play(soundFiles[index]);
}

void SoundManager::changeStatus() {
    soundStatus = !soundStatus;
    // The choice is written back as 1 or 0, the form awake reads, so the next manager starts in
    // the same state.
    UserPrefs::Sound = soundStatus ? 1 : 0;
    showIcon();
}

void SoundManager::showIcon() {
    eng::Node* n = volumeImage.get();
    // A manager made without an icon, or one whose icon node is gone, still switches the sound.
    if (!n) return;
    // Sprite 0 stands for off and sprite 1 for on, so the pair must be supplied in that order.
    if (auto* p = n->get<eng::Picture>()) p->sprite = volumeSprite[soundStatus ? 1 : 0];
}

}  // namespace rummy
