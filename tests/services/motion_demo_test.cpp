// The motion check scene runs headless: a card in flight and a toast on screen, as the scripted
// check tests/scripts/motion_demo.txt expects.
#include "services/motion_demo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/script.h"

using namespace eng;

TEST(MotionDemo, ShowsAToastAndACardInFlight) {
    Engine e;
    e.registerScene("MotionDemo", rummy::buildMotionDemo);
    e.loadSceneNow("MotionDemo");
    ScriptRunner r;
    std::vector<std::string> shots;
    r.setHooks({nullptr, nullptr, [&](const std::string& file) {
                    shots.push_back(file);
                    // Mid-flight when the picture is taken.
                    const float x = e.findPath("Card")->position().x;
                    EXPECT_GT(x, 300);
                    EXPECT_LT(x, 980);
                    return true;
                }});
    ASSERT_TRUE(r.load(RUMMY_TEST_DIR "/scripts/motion_demo.txt")) << r.error();
    EXPECT_EQ(r.runToEnd(
                  e, [&] { e.step(1.f / 60); }, 2000),
              ScriptRunner::Status::Quit)
        << r.error();
    EXPECT_EQ(shots, std::vector<std::string>{"/tmp/shots/motion_demo.png"});
}
