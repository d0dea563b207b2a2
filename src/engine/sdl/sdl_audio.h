#pragma once
// Sound effects through SDL_mixer.
#include <string>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;

namespace eng {

class SdlMixerBackend : public AudioBackend {
  public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 16;

    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Opens the audio device (SDL's audio subsystem is started here if it isn't yet). False,
    // logged, when there is no device; the caller then stays on the null backend.
    bool open();
    bool isOpen() const { return open_; }
    void close();

    int load(const std::string& path) override;
    int loadWav(const uint8_t* data, size_t size) override;
    void play(int handle) override;
    void unloadAll() override;

  private:
    int keep(Mix_Chunk* chunk, const char* what);
    std::vector<Mix_Chunk*> chunks_;
    bool open_ = false;
    bool startedAudio_ = false;
};

}  // namespace eng
