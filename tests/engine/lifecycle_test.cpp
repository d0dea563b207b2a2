#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/frame_time.h"
#include "engine/components.h"
#include "engine/engine.h"

using namespace eng;

namespace {
using testsupport::kDt;

struct Hooks : Behaviour {
    std::vector<std::string>* log;
    std::string id;
    Hooks(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void awake() override { log->push_back(id + ":awake"); }
    void onEnable() override { log->push_back(id + ":enable"); }
    void start() override { log->push_back(id + ":start"); }
    void update() override { log->push_back(id + ":update"); }
    void onDisable() override { log->push_back(id + ":disable"); }
    void onDestroy() override { log->push_back(id + ":destroy"); }
};

struct Manager : Behaviour {
    static inline Manager* instance = nullptr;
    void awake() override { SingleInstance<Manager>::claim(this); }
    void onDestroy() override { SingleInstance<Manager>::release(this); }
};
}  // namespace

TEST(Lifecycle, HooksRunInOrder) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine e;
    Node* n = e.sceneRoot().addChild("A");
    n->add<Hooks>(&log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable"}));
    e.step(kDt);
    e.step(kDt);
    n->setActive(false);
    e.step(kDt);  // no update while inactive
    n->setActive(true);
    destroy(n);
    e.step(kDt);  // still updated in the frame it was destroyed
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:update",
                                             "a:disable", "a:enable", "a:update", "a:disable",
                                             "a:destroy"}));
}

TEST(Lifecycle, InactiveParentKeepsChildrenAsleepUntilActivated) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine e;
    Node* p = e.sceneRoot().addChild("P");
    p->setActive(false);
    Node* c = p->addChild("C");
    c->add<Hooks>(&log, "c");
    EXPECT_EQ(log, (std::vector<std::string>{"c:awake"}));
    e.step(kDt);
    EXPECT_EQ(log.size(), 1u);
    p->setActive(true);
    e.step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"c:awake", "c:enable", "c:start", "c:update"}));
    EXPECT_FALSE(c->activeInHierarchy() == false);
}

TEST(Lifecycle, SecondSingleInstanceDestroysItsOwnObject) {
    Engine e;
    Node* a = e.sceneRoot().addChild("A");
    auto* first = a->add<Manager>();
    Node* b = e.sceneRoot().addChild("B");
    b->add<Manager>();
    e.step(kDt);
    EXPECT_EQ(Manager::instance, first);
    EXPECT_EQ(e.sceneRoot().childCount(), 1u);
    destroy(a);
    e.step(kDt);
    EXPECT_EQ(Manager::instance, nullptr);
}

TEST(Lifecycle, DelayedDestructionAndSelfDestructionFromAHandler) {
    Engine e;
    Node* n = e.sceneRoot().addChild("Toast");
    NodeRef ref = n;
    destroy(n, 0.5f);
    for (int i = 0; i < 29; ++i) e.step(kDt);
    EXPECT_TRUE(ref);
    e.step(kDt);
    e.step(kDt);
    EXPECT_FALSE(ref);

    Node* b = e.sceneRoot().addChild("Btn");
    auto* btn = b->add<Button>();
    NodeRef bref = b;
    auto sub = btn->onClick.subscribe([b] { destroy(b); });
    btn->click();
    EXPECT_TRUE(bref);  // still there until the frame ends
    e.step(kDt);
    EXPECT_FALSE(bref);
}

TEST(Lifecycle, EventsCallASnapshotOfTheirHandlers) {
    Event<int> ev;
    std::vector<int> seen;
    Subscription second, late;
    Subscription first = ev.subscribe([&](int v) {
        seen.push_back(v);
        second.reset();  // removed during the raise: not called
        if (!late) late = ev.subscribe([&](int x) { seen.push_back(100 + x); });  // added: not called now
    });
    second = ev.subscribe([&](int v) { seen.push_back(-v); });
    ev.raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    seen.clear();
    ev.raise(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 102}));
}

TEST(Lifecycle, AHandlerMayDropItselfRaiseAgainOrDestroyTheEvent) {
    auto ev = std::make_unique<Event<int>>();
    std::vector<int> seen;
    Subscription self, other;
    self = ev->subscribe([&, tag = std::string(40, 'x')](int v) {
        self.reset();                         // drops itself while running...
        seen.push_back(v * 10 + static_cast<int>(tag.size()) / 40);  // ...and still uses its state
        if (v == 1) ev->raise(2);             // a raise inside a raise
    });
    other = ev->subscribe([&](int v) { seen.push_back(v); });
    ev->raise(1);
    EXPECT_EQ(seen, (std::vector<int>{11, 2, 1}));
    EXPECT_EQ(ev->size(), 1u);

    Subscription killer = ev->subscribe([&](int) { ev.reset(); });
    seen.clear();
    ev->raise(3);  // the event goes away in its own raise
    EXPECT_EQ(ev, nullptr);
    EXPECT_EQ(seen, (std::vector<int>{3}));
}

TEST(Scenes, LoadingReplacesTheSceneAfterTheFrameAndKeepsSurvivors) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine e;
    e.registerScene("A", [&](Node& root) { root.addChild("a")->add<Hooks>(&log, "a"); });
    e.registerScene("B", [&](Node& root) { root.addChild("b"); });
    std::vector<std::string> loaded;
    auto sub = e.sceneLoaded.subscribe([&](const std::string& s) { loaded.push_back(s); });
    e.loadSceneNow("A");
    Node* keeper = e.sceneRoot().addChild("Keeper");
    keeper->addChild("Overlay");
    e.dontDestroyOnLoad(keeper);
    e.step(kDt);
    e.loadScene("B");
    EXPECT_NE(e.findPath("a"), nullptr);
    e.step(kDt);
    EXPECT_EQ(e.findPath("a"), nullptr);
    EXPECT_NE(e.findPath("b"), nullptr);
    EXPECT_NE(e.findPath("Keeper/Overlay"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(log.back(), "a:destroy");
}

// A scene asked for at once by an object being torn down waits for the end of the frame, so the
// objects being destroyed are not deleted under their own handlers.
TEST(Scenes, ASceneLoadedFromAnOnDestroyWaitsForTheFrameEnd) {
    struct LoadsOnDestroy : Behaviour {
        void onDestroy() override { Engine::current().loadSceneNow("B"); }
    };
    Engine e;
    e.registerScene("A", [](Node& root) {
        Node* a = root.addChild("a");
        a->add<LoadsOnDestroy>();
        a->addChild("child")->add<LoadsOnDestroy>();
    });
    e.registerScene("B", [](Node& root) { root.addChild("b"); });
    e.loadSceneNow("A");
    e.step(kDt);
    destroy(e.findPath("a"));
    e.step(kDt);  // the destruction asks for B twice; B comes once, after the frame
    EXPECT_EQ(e.findPath("a"), nullptr);
    EXPECT_NE(e.findPath("b"), nullptr);
    EXPECT_EQ(e.sceneName(), "B");
}

namespace {
struct Looping : Behaviour {
    int ticks = 0;
    void start() override { startRoutine(loop()); }
    Routine loop() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
};
}  // namespace

// A parked object leaves like a destroyed one (switched off, routines ended, weak references
// empty, its row laid out again) but lives on, hidden under the shelf, and is destroyed with it.
TEST(Lifecycle, ParkedObjectLeavesAsIfDestroyedAndStaysOnTheShelf) {
    std::vector<std::string> log;
    Engine e;
    Node* shelf = e.sceneRoot().addChild("Shelf");
    shelf->setActive(false);
    Node* row = e.sceneRoot().addChild("Row");
    row->add<HorizontalLayout>();
    Node* stays = row->addChild("Stays");
    Node* n = row->addChild("A");
    n->add<Hooks>(&log, "a");
    auto* looping = n->addChild("Child")->add<Looping>();
    e.step(kDt);
    e.step(kDt);
    const int ticks = looping->ticks;
    ASSERT_GT(ticks, 0);
    EXPECT_EQ(stays->localPosition().x, -50);

    const NodeRef ref = n, childRef = n->child(0);
    e.park(n, shelf);
    EXPECT_TRUE(ref);  // until the end of the frame, as with destroy()
    e.step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(n->parent(), shelf);
    EXPECT_FALSE(n->activeSelf());
    EXPECT_FALSE(n->pendingDestroy());
    EXPECT_EQ(row->childCount(), 1u);
    e.step(kDt);
    EXPECT_EQ(stays->localPosition().x, 0);  // the row closed up
    EXPECT_LE(looping->ticks, ticks + 1);    // its routine ended
    EXPECT_EQ(log.back(), "a:disable");

    // Taken back, it wakes as an object that was switched off and on again.
    n->setParent(row);
    n->setActive(true);
    e.step(kDt);
    EXPECT_EQ(log.back(), "a:update");
    destroy(shelf);
    e.park(n, shelf);  // a shelf on its way out destroys what comes to it
    e.step(kDt);
    EXPECT_EQ(log.back(), "a:destroy");
    EXPECT_EQ(row->childCount(), 1u);
}
