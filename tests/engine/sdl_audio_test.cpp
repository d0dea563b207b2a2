// The sound facade with the recording null backend, and the SDL_mixer backend writing real
// samples through SDL's disk audio driver.
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"

using namespace eng;

namespace {

// A mono 16-bit WAV of a 440 Hz tone.
std::vector<uint8_t> toneWav(int ms = 200) {
    // Whole frames only: 200 ms gives 22050 * 200 / 1000 = 4410 samples, and 10 ms gives 220, the
    // half sample being cut off.
    const int rate = 22050, n = rate * ms / 1000;
    std::vector<uint8_t> w;
    // Shifting out the low byte first gives the little-endian order WAV needs, whatever the host's
    // own byte order.
    auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&w](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&w](const char* t) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out the tag and this field itself: 36 more header bytes plus two per
    // sample, so 36 + 8820 = 8856 for the default tone.
    u32(36 + n * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is plain PCM, and the next 1 is the channel count; the byte rate and the 2-byte
    // frame size below follow from mono 16-bit and must change with them.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(n * 2);
    for (int i = 0; i < n; ++i)
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(12000 * std::sin(i * 2 * M_PI * 440 / rate))));
    return w;
}

struct NullAudio : ::testing::Test {
    // Audio is static state shared by the whole process, so each test resets it first; the
    // expected ids from 0 and the -1 for nothing played depend on that.
    void SetUp() override {
        Audio::setBackend(nullptr);
        Audio::resetRecord();
    }
};

}  // namespace

TEST_F(NullAudio, RecordsPlaysOfLoadedClips) {
    auto wav = toneWav(10);
    // The same bytes loaded twice still give two separate ids.
    int a = Audio::loadClipFromWav(wav), b = Audio::loadClipFromWav(wav);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(Audio::lastPlayed(), -1);
    Audio::play(b);
    Audio::play(a);
    Audio::play(b);
    Audio::play(7);  // never loaded: nothing
    Audio::play(-1);
    EXPECT_EQ(Audio::playCount(), 3);
    EXPECT_EQ(Audio::recentPlays(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(Audio::lastPlayed(), 1);

    // Only the last plays are kept, oldest first.
    for (int i = 0; i < Audio::kRecent + 5; ++i) Audio::play(i % 2);
    // The loop's last index is kRecent + 4, so its parity names the newest clip, and the total
    // still counts the plays that dropped out of the list.
    std::vector<int> recent = Audio::recentPlays();
    EXPECT_EQ(recent.size(), static_cast<size_t>(Audio::kRecent));
    EXPECT_EQ(recent.back(), (Audio::kRecent + 4) % 2);
    EXPECT_EQ(Audio::playCount(), 3 + Audio::kRecent + 5);
}

TEST_F(NullAudio, FailedLoadsYieldNoClip) {
    Log::Capture cap;
    EXPECT_EQ(Audio::loadClip("/nonexistent/ding.wav"), -1);
    EXPECT_EQ(Audio::loadClipFromWav(std::vector<uint8_t>{}), -1);
    EXPECT_EQ(Audio::clipCount(), 0);
    EXPECT_EQ(cap.count("cannot open clip /nonexistent/ding.wav"), 1);
    Audio::play(0);
    EXPECT_EQ(Audio::playCount(), 0);
}

TEST(MixerAudio, DiskDriverReceivesTheSamplesOfAPlayedClip) {
    std::string out = ::testing::TempDir() + "/rummy_audio_" + std::to_string(::getpid()) + ".raw";
    // Copied into a string because setenv may invalidate the pointer getenv returned; afterwards
    // the pointer serves only as a was-it-set flag.
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    std::string saved = oldDriver ? oldDriver : "";
    // SDL picks its driver when audio starts, so the variables set below would come too late if
    // audio were already running.
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    Audio::resetRecord();
    {
        SdlMixerBackend mixer;
        bool opened = mixer.open();
        // Restored before the assertion, which returns from the test on failure and would leave
        // the disk driver set for later tests.
        if (oldDriver)
            ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
        ASSERT_TRUE(opened) << SDL_GetError();
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
        Audio::setBackend(&mixer);
        int clip = Audio::loadClipFromWav(toneWav());
        ASSERT_GE(clip, 0);
        EXPECT_EQ(Audio::loadClipFromWav(std::vector<uint8_t>{1, 2, 3}), -1);  // not a WAV
        Audio::play(clip);
        Audio::play(clip);  // over the one still playing
        EXPECT_EQ(Audio::playCount(), 2);
        // Twice the length of the 200 ms tone, giving the audio thread time to write it out.
        SDL_Delay(400);
    }  // closing the mixer hands Audio back to the null backend
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    EXPECT_EQ(Audio::clipCount(), 0);
    ::unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream f(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_GT(bytes.size(), 10000u);
    size_t loud = 0;
    // Joins byte pairs low byte first; going through uint8_t stops a negative low byte from
    // sign-extending over the high one. A lone last byte is skipped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                         static_cast<uint8_t>(bytes[i + 1]) << 8);
        if (std::abs(s) > 3000) ++loud;
    }
    EXPECT_GT(loud, 1000u);  // the tone, not silence
    std::remove(out.c_str());
}
