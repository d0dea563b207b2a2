// A window draws a frame only when it would show something new; the frame itself still steps.
#include <gtest/gtest.h>

#include <functional>

#include "../support/frame_time.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/routine.h"

using namespace eng;

namespace {
using testsupport::kDt;

struct CountingBackend : RenderBackend {
    int frames = 0;
    void render(const DrawList&, Color) override { ++frames; }
    bool saveScreenshot(const std::string&) override { return false; }
};

struct Waiter : Behaviour {
    bool done = false;
    Routine wait() {
        co_await seconds(0.5f);
        done = true;
    }
};
}  // namespace

TEST(FrameSkip, OnlyFramesThatShowSomethingNewAreDrawn) {
    Engine e;
    CountingBackend backend;
    e.setRenderBackend(&backend);
    e.setSkipUnchangedFrames(true);
    Node* box = e.sceneRoot().addChild("Box");
    box->setSize({100, 100});
    auto* pic = box->add<Picture>();
    auto sprite = Sprite::fromPixels("dot", 1, 1, {255, 255, 255, 255});
    pic->sprite = sprite;
    auto* label = e.sceneRoot().addChild("Text")->add<Label>();
    label->setText("one");
    auto* waiter = e.sceneRoot().addChild("Waiter")->add<Waiter>();
    waiter->startRoutine(waiter->wait());

    e.step(kDt);
    ASSERT_EQ(backend.frames, 1);
    for (int i = 0; i < 60; ++i) e.step(kDt);
    EXPECT_EQ(backend.frames, 1);  // nothing moved: nothing drawn again
    EXPECT_TRUE(waiter->done);     // but time went on and the wait ended

    // Each kind of change draws exactly one frame more.
    const std::function<void()> changes[] = {
        [&] {
            box->setLocalPosition({10, 0, 0});
        },
        [&] { pic->color = Color(1, 0, 0, 1); },
        [&] { label->setText("two"); },
        [&] { label->align = Align::Left; },
        [&] { ++sprite->version; },
        [&] {
            pic->sprite = Sprite::fromPixels("other", 1, 1, {0, 0, 0, 255});
        },
        [&] { box->setActive(false); },
        [&] { e.clearColor = Color(0, 0, 0, 1); },
        [&] { e.requestRedraw(); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        const int before = backend.frames;
        changes[i]();
        e.step(kDt);
        e.step(kDt);
        EXPECT_EQ(backend.frames, before + 1);
    }

    // Headless runs (the default) draw every frame.
    e.setSkipUnchangedFrames(false);
    const int before = backend.frames;
    for (int i = 0; i < 5; ++i) e.step(kDt);
    EXPECT_EQ(backend.frames, before + 5);
}
