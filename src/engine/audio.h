#pragma once
// One-shot sound effects. Game code loads clips once and plays them by id; the platform picks
// the backend (SDL_mixer on a device, the recording null backend in headless runs and tests).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Turns clip data into something playable. Handles are the backend's own; the facade maps its
// clip ids onto them.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // A handle >= 0, or -1 when the clip can't be loaded (the backend logs why).
    virtual int load(const std::string& path) = 0;
    virtual int loadWav(const uint8_t* data, size_t size) = 0;
    // Plays once at full volume, mixed over whatever is already playing.
    virtual void play(int handle) = 0;
    virtual void unloadAll() = 0;
};

// Plays nothing. Loads succeed for a readable file or any non-empty memory, so headless runs
// see the same clip ids as a device.
class NullAudioBackend : public AudioBackend {
  public:
    int load(const std::string& path) override;
    int loadWav(const uint8_t* data, size_t size) override;
    void play(int handle) override {}
    void unloadAll() override { count_ = 0; }

  private:
    int count_ = 0;
};

class Audio {
  public:
    static constexpr int kRecent = 32;

    // Clip ids are 0, 1, 2... in load order; -1 when loading failed.
    static int loadClip(const std::string& path);
    static int loadClipFromWav(const std::vector<uint8_t>& wav);
    static int loadClipFromWav(const uint8_t* data, size_t size);
    static int clipCount();

    // Plays `clip` once; an id that was never loaded plays nothing and is not recorded.
    static void play(int clip);

    // What has been played since the last resetRecord(): how many plays, and the ids of the
    // last kRecent of them, oldest first.
    static int playCount();
    static std::vector<int> recentPlays();
    static int lastPlayed();  // -1 when nothing has been played
    static void resetRecord();

    // Installs a backend (nullptr = the null backend). Clips loaded before are dropped, also
    // when it is the same backend again, since their handles belong to the old one.
    static void setBackend(AudioBackend* backend);
    static AudioBackend& backend();
};

}  // namespace eng
