// The sound switch and the clips: what the saved choice means, what Play does when off, what
// the button shows, and the twelve generated files.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "engine/audio.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/sdl/sdl_audio.h"
#include "prefs_fixture.h"
#include "services/animation_manager.h"
#include "services/sound_manager.h"

using namespace eng;
using namespace rummy;

// Sound numbers index the clip list and name clips everywhere: they never change.
static_assert(static_cast<int>(Sound::GameDeclare) == 11 && static_cast<int>(Sound::Ding) == 8);

namespace {
struct SoundFixture {
    rummy::testing::FreshPrefs prefs;
    Engine e;
    Node* button = e.sceneRoot().addChild("SoundButton");
    std::array<SpritePtr, 2> sprites{Sprite::fromPixels("off", 1, 1, {0, 0, 0, 255}),
                                     Sprite::fromPixels("on", 1, 1, {255, 255, 255, 255})};
    SoundFixture() {
        button->add<Picture>();
        // The play record is shared by the whole process; resetting it lets each test count its
        // plays from 0.
        Audio::resetRecord();
    }
    // Kept apart from the constructor because the manager reads the saved choice as it is created:
    // a test saves UserPrefs::Sound first, then calls this.
    SoundManager* make() {
        return e.sceneRoot().addChild("SoundManager")->add<SoundManager>(button, sprites);
    }
    const Sprite* icon() const { return button->get<Picture>()->sprite.get(); }
};
}  // namespace

TEST(SoundManager, OnExactlyWhenTheSavedChoiceIs1) {
    // The empty optional stands for a choice that was never saved; the fixture's store is then
    // left without one, which must count as off.
    for (std::optional<int> saved : {std::optional<int>(), std::optional(0), std::optional(1),
                                     std::optional(2), std::optional(-1)}) {
        SCOPED_TRACE(saved ? std::to_string(*saved) : "never saved");
        SoundFixture f;
        if (saved) UserPrefs::Sound = *saved;
        f.make();
        // Comparing an empty optional with 1 gives false, so the never-saved case needs no branch
        // of its own.
        const bool on = saved == 1;
        EXPECT_EQ(SoundManager::soundStatus, on);
        EXPECT_EQ(f.icon(), f.sprites[on ? 1 : 0].get());
    }
}

TEST(SoundManager, OffPlaysNothingAndSwitchingOnSavesAndShowsIt) {
    SoundFixture f;
    UserPrefs::Sound = 2;  // neither 0 nor 1: off
    SoundManager* sm = f.make();
    for (int i = 0; i < kSoundCount; ++i) sm->Play(i);
    EXPECT_EQ(Audio::playCount(), 0);

    sm->changeStatus();
    EXPECT_TRUE(SoundManager::soundStatus);
    // Switching on from the odd value 2 must save exactly 1, since no other value counts as on
    // when a manager is next created.
    EXPECT_EQ(UserPrefs::Sound, 1);
    EXPECT_EQ(f.icon(), f.sprites[1].get());
    sm->Play(Sound::Ding);
    EXPECT_EQ(Audio::playCount(), 1);
    EXPECT_EQ(Audio::lastPlayed(), sm->soundFiles[int(Sound::Ding)]);
    // The numbers just outside both ends of the clip list. The sound is on at this point, so the
    // unchanged count comes from the range check and not from the switch.
    sm->Play(-1);
    sm->Play(kSoundCount);  // outside the clips: nothing
    EXPECT_EQ(Audio::playCount(), 1);

    sm->changeStatus();
    EXPECT_FALSE(SoundManager::soundStatus);
    EXPECT_EQ(UserPrefs::Sound, 0);
    EXPECT_EQ(f.icon(), f.sprites[0].get());
}

TEST(SoundManager, EverySoundHasItsOwnClipLoadedOnceForTheRun) {
    SoundFixture f;
    UserPrefs::Sound = 1;
    SoundManager* sm = f.make();
    for (int i = 0; i < kSoundCount; ++i) {
        EXPECT_GE(sm->soundFiles[i], 0) << soundFileName(Sound(i));
        // Compares each clip with all earlier ones, which covers every pair once: two sounds
        // sharing an id would mean one of them plays the wrong clip.
        for (int j = 0; j < i; ++j) EXPECT_NE(sm->soundFiles[i], sm->soundFiles[j]);
    }
    const int clips = Audio::clipCount();
    // A copy, because the manager that holds the list is destroyed next and sm must not be used
    // after that.
    const auto ids = sm->soundFiles;
    // The next scene's sound manager plays the same clips without loading them again.
    destroy(&sm->node());
    // Gives the destruction a frame to take effect, so that the next manager is made as it would
    // be in a new scene.
    f.e.step(0.1f);
    SoundManager* next = f.make();
    EXPECT_EQ(next->soundFiles, ids);
    EXPECT_EQ(Audio::clipCount(), clips);
    EXPECT_TRUE(SoundManager::soundStatus);
}

TEST(AnimationManager, AnAnimatedButtonDings) {
    SoundFixture f;
    UserPrefs::Sound = 1;
    SoundManager* sm = f.make();
    Node* b = f.e.sceneRoot().addChild("Play");
    b->add<Button>();
    b->add<AnimationManager>();
    // The test never calls Play itself. The click has to reach the sound manager through the
    // AnimationManager on the same node, so a count of 1 also rules out a double ding.
    b->get<Button>()->click();
    EXPECT_EQ(Audio::playCount(), 1);
    EXPECT_EQ(Audio::lastPlayed(), sm->soundFiles[int(Sound::Ding)]);
}

// ---------------------------------------------------------------- the generated files
namespace {
struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads only the plain layout with a 44-byte header: "RIFF" at 0, "WAVEfmt " at 8 and "data" at
// 36. A file with further chunks before the data gives an empty result, and so does a missing one,
// which reads as no bytes.
std::optional<Wav> readWav(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    // Numbers in the file are little-endian, low byte first. Neither helper checks its offset, so
    // the header is read through them only after the test for at least 44 bytes.
    auto u16 = [&](size_t o) { return b[o] | (b[o + 1] << 8); };
    auto u32 = [&](size_t o) { return uint32_t(u16(o)) | (uint32_t(u16(o + 2)) << 16); };
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ")
        return std::nullopt;
    Wav w{u16(20), u16(22), int(u32(24)), u16(34), {}};
    if (std::string(b.begin() + 36, b.begin() + 40) != "data" || u32(40) + 44 > b.size())
        return std::nullopt;
    // Samples are pairs of bytes from offset 44 on: a data size of 4 gives two, at 44 and 46, and
    // an odd last byte is left out. The cast restores the sign, so FF FF (65535) becomes -1.
    for (size_t o = 44; o + 1 < 44 + u32(40); o += 2) w.samples.push_back(int16_t(u16(o)));
    return w;
}

// The raw bytes, header included, so that a comparison notices any difference between two files.
std::vector<uint8_t> bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(SoundFiles, TwelveShortUnclippedMonoClips) {
    for (int i = 0; i < kSoundCount; ++i) {
        const std::string name = soundFileName(Sound(i));
        SCOPED_TRACE(name);
        const auto w = readWav(soundsDir() + "/" + name);
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(w->format, 1);
        EXPECT_EQ(w->channels, 1);
        EXPECT_EQ(w->bits, 16);
        EXPECT_EQ(w->rate, 44100);
        // With one channel the number of samples is the number of frames: 22050 samples at 44100 a
        // second last 0.5 s.
        const double seconds = double(w->samples.size()) / w->rate;
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, 2.0);
        int peak = 0;
        double energy = 0;
        for (int16_t s : w->samples) {
            // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(int(s)));
            energy += double(s) * s;
        }
        // The limit works out at 26214.6, so a peak of 26214 passes; the extra 1 absorbs rounding
        // when the samples were made whole numbers.
        EXPECT_LE(peak, 0.8 * 32767 + 1);  // headroom: nothing clips, even mixed with another
        // The root mean square over the whole clip, about 3% of full scale at the limit. Unlike
        // the peak, it cannot be met by a single loud sample in a silent file.
        EXPECT_GT(std::sqrt(energy / w->samples.size()), 1000);  // clearly audible
        // Starts and ends at rest: no click at either end.
        EXPECT_LT(std::abs(int(w->samples.front())), 50);
        EXPECT_LT(std::abs(int(w->samples.back())), 50);
    }
}

TEST(SoundFiles, TheGeneratorWritesTheSameFilesEveryTime) {
    testsupport::TempDir tmp;
    const std::filesystem::path out = tmp.path();
    // The single quotes keep a path with spaces together as one argument when the shell splits the
    // command.
    const std::string cmd =
        std::string("'") + RUMMY_BINARY_DIR "/tools/gen_sounds/gen_sounds' '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (int i = 0; i < kSoundCount; ++i) {
        const std::string name = soundFileName(Sound(i));
        EXPECT_EQ(bytesOf(out / name), bytesOf(soundsDir() + "/" + name)) << name;
    }
}

TEST(SoundFiles, SdlMixerTakesEveryClip) {
    // The 0 leaves an audio driver already set in the environment in place; otherwise the dummy
    // one lets this run on a machine without sound.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlMixerBackend mixer;
    ASSERT_TRUE(mixer.open()) << SDL_GetError();
    Audio::setBackend(&mixer);
    for (int i = 0; i < kSoundCount; ++i)
        EXPECT_GE(SoundManager::clips()[i], 0) << soundFileName(Sound(i));
    // The mixer is a local of this test, so Audio has to let go of it before it is destroyed.
    Audio::setBackend(nullptr);
}
