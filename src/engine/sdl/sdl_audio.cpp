/*
 * Plays short sound effects by keeping loaded clips in a list and handing out their indexes as
 * handles. Loading and playing do nothing until open() has succeeded, and close() frees the clips,
 * so handles from before it are no longer valid.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/log.h"

namespace eng {

SdlMixerBackend::~SdlMixerBackend() {
    // Detached first, so Audio doesn't keep pointing at a destroyed backend.
    if (&Audio::backend() == this) Audio::setBackend(nullptr);
    close();
}

bool SdlMixerBackend::open() {
    if (open_) return true;
    // Started here only if it wasn't running yet; startedAudio_ remembers that, so close() leaves
    // a subsystem started elsewhere alone.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::write(std::string("audio: no audio subsystem: ") + SDL_GetError());
            return false;
        }
        startedAudio_ = true;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::write(std::string("audio: cannot open device: ") + Mix_GetError());
        if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedAudio_ = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

void SdlMixerBackend::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    // Clips must be freed while the mixer is still open.
    unloadAll();
    Mix_CloseAudio();
    if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    startedAudio_ = false;
    open_ = false;
}

int SdlMixerBackend::keep(Mix_Chunk* chunk, const char* what) {
    if (!chunk) {
        Log::write(std::string("audio: cannot load ") + what + ": " + Mix_GetError());
        return -1;
    }
    chunks_.push_back(chunk);
    // The first clip gets 0, the second 1; -1 stays free to mean failure.
    return static_cast<int>(chunks_.size()) - 1;
}

int SdlMixerBackend::load(const std::string& path) {
    if (!open_) return -1;
    // The 1 has SDL_mixer close the stream, even when loading fails.
    return keep(Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1), path.c_str());
}

int SdlMixerBackend::loadWav(const uint8_t* data, size_t size) {
    if (!open_ || !data || size == 0) return -1;
    return keep(Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1),
                "clip from memory");
}

void SdlMixerBackend::play(int handle) {
    if (!open_ || handle < 0 || handle >= static_cast<int>(chunks_.size())) return;
    Mix_Chunk* chunk = chunks_[handle];
    Mix_VolumeChunk(chunk, MIX_MAX_VOLUME);
    if (Mix_PlayChannel(-1, chunk, 0) >= 0) return;
    // Every channel busy: the newest effect matters more than the oldest one still ringing.
    int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0) Mix_PlayChannel(oldest, chunk, 0);
}

void SdlMixerBackend::unloadAll() {
    if (open_) Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
    // Numbering restarts at 0, so an old handle may name a different clip loaded later.
    chunks_.clear();
}

}  // namespace eng
