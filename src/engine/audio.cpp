/*
 * Hands out clip ids that index a table of backend handles, and forwards loads and plays to the
 * current backend. The table, the backend pointer and the record of plays are shared by all of
 * Audio's static methods. Install the backend before loading clips, because changing it empties
 * the table and numbering restarts at 0.
 */
#include "engine/audio.h"

#include <cstdio>

#include "engine/log.h"

namespace eng {
namespace {

NullAudioBackend g_null;
AudioBackend* g_backend = &g_null;
std::vector<int> g_handles;  // clip id -> backend handle
int g_playCount = 0;
// A ring of the last plays, so recording a play never allocates.
int g_recent[Audio::kRecent];
int g_recentNext = 0, g_recentSize = 0;

int addClip(int handle) {
    // A failed load takes no id: success, failure, success returns 0, -1, 1.
    if (handle < 0) return -1;
    g_handles.push_back(handle);
    return static_cast<int>(g_handles.size()) - 1;
}

}  // namespace

int NullAudioBackend::load(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        Log::write("audio: cannot open clip " + path);
        return -1;
    }
    std::fclose(f);
    return count_++;
}

int NullAudioBackend::loadWav(const uint8_t* data, size_t size) {
    if (!data || size == 0) {
        Log::write("audio: empty clip data");
        return -1;
    }
    return count_++;
}

int Audio::loadClip(const std::string& path) {
    return addClip(g_backend->load(path));
}

int Audio::loadClipFromWav(const std::vector<uint8_t>& wav) {
    return loadClipFromWav(wav.data(), wav.size());
}

int Audio::loadClipFromWav(const uint8_t* data, size_t size) {
    return addClip(g_backend->loadWav(data, size));
}

int Audio::clipCount() {
    return static_cast<int>(g_handles.size());
}

void Audio::play(int clip) {
    if (clip < 0 || clip >= static_cast<int>(g_handles.size())) return;
    g_backend->play(g_handles[clip]);
    ++g_playCount;
    g_recent[g_recentNext] = clip;
    g_recentNext = (g_recentNext + 1) % kRecent;
    if (g_recentSize < kRecent) ++g_recentSize;
}

int Audio::playCount() {
    return g_playCount;
}

std::vector<int> Audio::recentPlays() {
    std::vector<int> out;
    out.reserve(g_recentSize);
    // Adding kRecent keeps the left side of % from going negative. With 5 plays, next is 5 and
    // first is 0; once the ring is full, first equals next, the oldest slot.
    int first = (g_recentNext - g_recentSize + kRecent) % kRecent;
    for (int i = 0; i < g_recentSize; ++i) out.push_back(g_recent[(first + i) % kRecent]);
    return out;
}

int Audio::lastPlayed() {
    // When next has wrapped to 0, this reads slot 31.
    return g_recentSize ? g_recent[(g_recentNext - 1 + kRecent) % kRecent] : -1;
}

void Audio::resetRecord() {
    g_playCount = 0;
    // Old ring entries stay in place, but a size of 0 hides them; loaded clips are untouched.
    g_recentNext = g_recentSize = 0;
}

void Audio::setBackend(AudioBackend* backend) {
    AudioBackend* next = backend ? backend : &g_null;
    // The outgoing backend is called here, so it must still exist when it is replaced.
    g_backend->unloadAll();
    g_handles.clear();
    g_backend = next;
}

AudioBackend& Audio::backend() {
    return *g_backend;
}

}  // namespace eng
