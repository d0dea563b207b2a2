// The menus by keyboard: Tab walks the controls a tap could reach in reading order, Enter
// presses the ringed one through a tap, Escape closes the panel in front, and the pointer or
// another key puts the ring away.
#include "ui/key_nav.h"

#include <gtest/gtest.h>

#include "../support/frame_time.h"
#include "engine/components.h"
#include "engine/engine.h"

using namespace rummy;

namespace {
using eng::Node;
using testsupport::kDt;

struct Menu {
    eng::Engine e;
    std::vector<std::string> pressed;
    std::vector<eng::Subscription> subs;
    Node* panel = nullptr;
    int backs = 0;  // back presses that reached the scene

    struct BackCounter : eng::Behaviour {
        int* n = nullptr;
        void update() override {
            if (eng::Engine::current().input().backPressed()) ++*n;
        }
    };

    eng::Button* button(Node* parent, const std::string& name, eng::Vec3 at) {
        Node* n = parent->addChild(name);
        n->setLocalPosition(at);
        n->setSize({120, 50});
        n->add<eng::Picture>();
        auto* b = n->add<eng::Button>();
        subs.push_back(b->onClick.subscribe([this, name] { pressed.push_back(name); }));
        return b;
    }
    Menu() {
        ui::KeyNav::install(e);
        Node& root = e.sceneRoot();
        // Two rows, written out of order: the ring goes by where they are.
        button(&root, "Right", {500, 600, 0});
        button(&root, "Left", {200, 610, 0});
        button(&root, "Low", {300, 300, 0});
        button(&root, "Off", {300, 200, 0})->interactable = false;
        button(&root, "Away", {1500, 300, 0});  // slid off the screen
        // A panel with a dim over the whole screen, shut at first.
        panel = root.addChild("Panel");
        Node* dim = panel->addChild("Dim");
        dim->setLocalPosition({640, 360, 0});
        dim->setSize({1280, 720});
        dim->add<eng::Picture>()->raycastTarget = true;
        button(panel, "Close", {900, 500, 0});
        button(panel, "Ok", {640, 300, 0});
        panel->setActive(false);
        subs.push_back(panel->find("Close")->get<eng::Button>()->onClick.subscribe(
            [this] { panel->setActive(false); }));
        root.addChild("Back")->add<BackCounter>()->n = &backs;
        e.step(kDt);
    }
    void key(const char* name) {
        eng::KeyPress k;
        ASSERT_TRUE(eng::parseKeyName(name, k)) << name;
        e.input().keyPress(k);
        e.step(kDt);
        e.step(kDt);  // a press by key is a tap, delivered in the next frame
    }
    std::string ringed() {
        Node* n = ui::KeyNav::instance->focused();
        return n ? n->name() : "";
    }
    std::vector<std::string> tabOrder() {
        std::vector<std::string> out;
        for (Node* n : ui::KeyNav::stops(e)) out.push_back(n->name());
        return out;
    }
};
}  // namespace

TEST(KeyNav, TabWalksTheReachableControlsInReadingOrderAndEnterPressesOne) {
    Menu m;
    EXPECT_EQ(m.tabOrder(), (std::vector<std::string>{"Left", "Right", "Low"}));
    EXPECT_EQ(m.ringed(), "");
    EXPECT_FALSE(ui::KeyNav::instance->ring()->activeSelf());
    m.key("tab");
    EXPECT_EQ(m.ringed(), "Left");
    Node* ring = ui::KeyNav::instance->ring();
    ASSERT_TRUE(ring->activeSelf());
    EXPECT_EQ(ring->position().x, 200);
    EXPECT_GT(ring->size().x, 120);  // around the control, not on it
    m.key("shift+tab");
    EXPECT_EQ(m.ringed(), "Low");  // back past the first: the last
    m.key("tab");
    EXPECT_EQ(m.ringed(), "Left");
    m.key("tab");
    m.key("enter");
    EXPECT_EQ(m.pressed, std::vector<std::string>{"Right"});
    m.key("space");
    EXPECT_EQ(m.pressed, (std::vector<std::string>{"Right", "Right"}));
    EXPECT_EQ(m.ringed(), "Right");  // the ring stays for the next press
}

TEST(KeyNav, AnOpenPanelKeepsTheRingInsideAndEscapeClosesIt) {
    Menu m;
    m.key("tab");
    m.panel->setActive(true);
    m.e.step(kDt);
    EXPECT_EQ(m.ringed(), "");  // its control is covered now
    EXPECT_EQ(m.tabOrder(), (std::vector<std::string>{"Close", "Ok"}));
    m.key("tab");
    EXPECT_EQ(m.ringed(), "Close");
    m.e.input().backKey();
    m.e.input().backKeyUp();
    m.e.step(kDt);
    m.e.step(kDt);
    EXPECT_FALSE(m.panel->activeSelf());
    EXPECT_EQ(m.backs, 0);  // the back key closed the panel and did nothing else
    m.e.input().backKey();
    m.e.step(kDt);
    EXPECT_EQ(m.backs, 1);  // with nothing to close it is the scene's
}

TEST(KeyNav, ThePointerOrAnotherKeyPutsTheRingAway) {
    Menu m;
    m.key("tab");
    ASSERT_EQ(m.ringed(), "Left");
    m.e.input().pointerDown({10, 10});
    m.e.input().pointerUp({10, 10});
    m.e.step(kDt);
    EXPECT_EQ(m.ringed(), "");
    m.key("tab");
    m.key("g");
    EXPECT_EQ(m.ringed(), "");
    m.key("enter");  // nothing ringed: Enter is left to the scene
    EXPECT_TRUE(m.pressed.empty());
    // A key that the ring takes is not seen by the scene; one it leaves is.
    m.key("tab");
    m.e.input().keyPress({eng::Key::Enter});
    m.e.step(kDt);
    EXPECT_TRUE(m.e.input().keysPressed().empty());
    m.e.input().keyPress({eng::Key::Letter, 'g'});
    m.e.step(kDt);
    EXPECT_EQ(m.e.input().keysPressed().size(), 1u);
}
