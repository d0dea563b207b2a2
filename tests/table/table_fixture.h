#pragma once
// A headless table for the screen-layer card tests: an engine stepped with a fixed frame time,
// the card pictures and the motion, and helpers to run the real routines.
#include <gtest/gtest.h>

#include <vector>

#include "../support/frame_time.h"
#include "art/card_sprites.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "motion/move_object.h"
#include "services/sounds.h"
#include "table/card.h"
#include "table/hand_owner.h"
#include "table/table_sound.h"

namespace rummy::screentest {

using testsupport::kDt;

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Prefs::useInMemory();
        TableSound::player = [this](Sound s) { sounds.push_back(s); };
    }
    void TearDown() override {
        TableSound::player = nullptr;
        eng::Prefs::useInMemory();
    }

    // Steps whole frames for at least `seconds` of game time.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) e.step(kDt);
    }
    // Steps until `done` holds, at most `seconds`; false when it never did.
    template <class Pred>
    bool runUntil(Pred done, float seconds = 30) {
        for (float t = 0; t < seconds; t += kDt) {
            if (done()) return true;
            e.step(kDt);
        }
        return done();
    }
    int played(Sound s) const {
        int n = 0;
        for (Sound x : sounds) n += x == s;
        return n;
    }

    eng::Engine e;
    eng::Node& root = e.sceneRoot();
    std::vector<Sound> sounds;
};

// A hand that counts its recounts, for groups and taps.
struct RecordingHand : HandOwner {
    int recounts = 0;
    void CalculatePoints() override { ++recounts; }
};

}  // namespace rummy::screentest
