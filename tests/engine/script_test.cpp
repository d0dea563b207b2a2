/*
 * Runs short command scripts against a small scene and checks their effect on the scene, the
 * preferences and the clock, along with the exact text of errors. Fixture loads the scene, keeps
 * preferences in a map and hands the runner its hooks; its run() parses a script, then lets the
 * runner step the engine in frames of 1/60 s until it reports a status. Hooks must be set before
 * the run, since a command whose hook is null fails. Syntax errors need neither engine nor scene,
 * so those checks use a bare runner.
 */
#include "engine/script.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"

using namespace eng;

namespace {
// label is read only when a tap arrives, so buildScene() may set it after adding the component.
// The button is looked up in awake() and must already be a child by then.
struct Counter : Behaviour {
    int taps = 0;
    Label* label = nullptr;
    Subscription sub;
    void awake() override {
        Node* b = node().find("Button");
        sub = b->get<Button>()->onClick.subscribe([this] {
            label->setText("Taps: " + std::to_string(++taps));
            // The second tap hides the panel, which gives scripts a condition for wait-until that
            // they can bring about themselves.
            if (taps == 2) node().find("Panel")->setActive(false);
        });
    }
};

void buildScene(Node& root) {
    Node* ui = root.addChild("UI");
    Node* b = ui->addChild("Button");
    b->setLocalPosition({640, 360, 0});
    b->setSize({200, 80});
    b->add<Picture>();
    b->add<Button>();
    Node* text = ui->addChild("Count");
    auto* l = text->add<Label>();
    l->setText("Taps: 0");
    ui->addChild("Panel")->setSize({10, 10});
    ui->add<Counter>()->label = l;

    Node* zone = ui->addChild("Zone");
    zone->setLocalPosition({1000, 200, 0});
    zone->setSize({200, 200});
    zone->add<Picture>();
    auto* dz = zone->add<DropZone>();
    Node* card = ui->addChild("Card");
    card->setLocalPosition({200, 200, 0});
    card->setSize({80, 120});
    card->add<Picture>();
    card->add<Draggable>();
    auto* status = zone->addChild("Status")->add<Label>();
    static Subscription s;
    s = dz->onDropped.subscribe([status](Node* n) { status->setText("Got " + n->name()); });
}

// The hooks capture this to reach prefs, so a Fixture has to stay where it was built. The
// screenshot hook is null and no network hook is given, which the failure cases rely on.
struct Fixture {
    Engine e;
    std::map<std::string, std::string> prefs;
    ScriptRunner r;
    Fixture() {
        e.registerScene("Test", buildScene);
        e.loadSceneNow("Test");
        // An empty optional means the key was never set; expect-pref then reports "(not set)" as
        // what it found.
        r.setHooks({[this](const std::string& k) -> std::optional<std::string> {
                        auto it = prefs.find(k);
                        if (it == prefs.end()) return std::nullopt;
                        return it->second;
                    },
                    [this](const std::string& k, const std::string& v) -> std::string {
                        // The write hook answers with an empty string when it took the value, or
                        // else with what it expected, which the runner builds into its error. For
                        // sound, "1" passes and "abc" is refused before it reaches the map.
                        if (k == "sound" && v.find_first_not_of("0123456789") != v.npos)
                            return "a whole number";
                        prefs[k] = v;
                        return "";
                    },
                    nullptr});
    }
    ScriptRunner::Status run(const std::string& text) {
        EXPECT_TRUE(r.parse(text)) << r.error();
        return r.runToEnd(e, [this] { e.step(1.f / 60); }, 10000);
    }
};
}  // namespace

TEST(Script, TapsDragsWaitsAndExpectations) {
    Fixture f;
    auto s = f.run(R"(# a comment
tap UI/Button
expect-text UI/Count "Taps: 1"
wait 0.5
tap UI/Button
wait-until UI/Panel hidden 1
drag UI/Card UI/Zone
expect-text UI/Zone/Status "Got Card"
set-pref coin 500
expect-pref coin 500
)");
    EXPECT_EQ(s, ScriptRunner::Status::Done) << f.r.error();
    // At 1/60 s a frame, the wait of 0.5 alone takes about 30 frames, so the engine's clock must
    // have reached half a second.
    EXPECT_GE(Time::realtimeSinceStartup(), 0.5);
}

TEST(Script, AFailingStepSaysWhereWhatWasExpectedAndWhatWasFound) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"tap UI/Button\nexpect-text UI/Count \"Taps: 5\"", "script:2: expect-text UI/Count \"Taps: 5\": expected \"Taps: 5\", found \"Taps: 1\""},
        {"tap UI/Nope", "script:1: tap UI/Nope: expected 'UI/Nope' shown, found no such object"},
        {"wait-until UI/Panel hidden 0.2", "script:1: wait-until UI/Panel hidden 0.2: expected 'UI/Panel' hidden within 0.2 s, found it shown"},
        {"expect-pref coin 1", "script:1: expect-pref coin 1: expected coin = 1, found (not set)"},
        {"screenshot a.png", "script:1: screenshot a.png: expected a renderer, found none"},
        {"network off", "script:1: network off: expected a network switch, found none"},
    };
    for (const auto& c : cases) {
        // A new scene for each case, so taps made in one don't count in the next.
        Fixture f;
        EXPECT_EQ(f.run(c.script), ScriptRunner::Status::Failed) << c.script;
        EXPECT_EQ(f.r.error(), c.message);
    }
}

// Frames that take no time spend a wait's game seconds at once; work off the main thread still
// gets the wait's seconds of real time.
TEST(Script, AWaitForWorkOffTheMainThreadLastsItsSecondsOfRealTimeToo) {
    Fixture f;
    // Atomic because the worker writes it while the main thread reads it between steps. The panel
    // itself is touched only on the main thread.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        done = true;
    });
    Node* panel = f.e.findPath("UI/Panel");
    EXPECT_TRUE(f.r.parse("wait-until UI/Panel hidden 0.5\n")) << f.r.error();
    // Half a second of game time is 30 frames, which can run through in far less than the worker's
    // 150 ms. Counting game time alone, the wait would give up before done is set.
    const auto s = f.r.runToEnd(f.e, [&] {
        if (done) panel->setActive(false);
        f.e.step(1.f / 60);
    }, 10000);
    // The worker refers to done on this stack, and destroying a thread that is still joinable ends
    // the program.
    worker.join();
    EXPECT_EQ(s, ScriptRunner::Status::Done) << f.r.error();
}

TEST(Script, AScreenshotIntoAFolderNotMadeYetMakesTheFolder) {
    const auto dir = std::filesystem::temp_directory_path() / "rummy-script-shots";
    std::filesystem::remove_all(dir);
    const std::string file = (dir / "deeper" / "a.png").string();
    Fixture f;
    // An ofstream does not create folders, so this hook returns true only if the runner made both
    // levels first.
    f.r.setHooks({nullptr, nullptr, [](const std::string& path) {
                      return static_cast<bool>(std::ofstream(path) << "png");
                  }});
    EXPECT_EQ(f.run("screenshot " + file), ScriptRunner::Status::Done) << f.r.error();
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove_all(dir);
}

TEST(Script, TheNetworkComesAndGoesThroughItsHookBetweenFrames) {
    Fixture f;
    std::vector<std::pair<bool, double>> seen;  // each switch and the engine time it came at
    f.r.setHooks({nullptr, nullptr, nullptr, [&](bool on) {
                      seen.push_back({on, Time::realtimeSinceStartup()});
                  }});
    EXPECT_EQ(f.run("network off\nwait 0.5\nnetwork on\nnetwork off"), ScriptRunner::Status::Done)
        << f.r.error();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ((std::vector<bool>{seen[0].first, seen[1].first, seen[2].first}),
              (std::vector<bool>{false, true, false}));
    // Both switches carry the same engine time, while the wait lies between the first and the
    // second.
    EXPECT_EQ(seen[1].second, seen[2].second) << "a switch takes no frame";
    ScriptRunner r;
    EXPECT_FALSE(r.parse("network maybe"));
    EXPECT_EQ(r.error(), "script:1: network maybe: wrong arguments for 'network'");
}

TEST(Script, APreferenceOfTheWrongTypeIsAnErrorOfTheScript) {
    Fixture f;
    EXPECT_EQ(f.run("set-pref coin 5\nset-pref sound abc\nset-pref sound 1"),
              ScriptRunner::Status::Invalid);
    EXPECT_EQ(f.r.error(),
              "script:2: set-pref sound abc: expected a whole number for sound, found 'abc'");
    EXPECT_EQ(f.prefs.count("sound"), 0u);  // the run stopped there
}

TEST(Script, ErrorsStayOnOneLineWhateverTheyEcho) {
    Fixture f;
    f.e.findPath("UI/Count")->get<Label>()->setText("two\nlines\x1b");
    // The script text holds two backslashes, which the parser reads as one. The echoed command
    // escapes the raw text and shows four; the expected value escapes the parsed one and shows
    // two. The second argument names the script, and its line break is escaped as well.
    f.r.parse("expect-text UI/Count \"a\\\\b\"", "my\nscript");
    EXPECT_EQ(f.r.runToEnd(
                  f.e, [&] { f.e.step(1.f / 60); }, 100),
              ScriptRunner::Status::Failed);
    EXPECT_EQ(f.r.error(),
              "my\\nscript:1: expect-text UI/Count \"a\\\\\\\\b\": expected \"a\\\\b\", found "
              "\"two\\nlines\\x1b\"");
    EXPECT_EQ(f.r.error().find('\n'), std::string::npos);
}

TEST(Script, AFolderIsNotAScript) {
    ScriptRunner r;
    const std::string dir = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(r.load(dir));
    EXPECT_EQ(r.error(), dir + ": a folder, not a script");
}

TEST(Script, SyntaxErrorsAreFoundBeforeTheRun) {
    ScriptRunner r;
    EXPECT_FALSE(r.parse("tap\n"));
    EXPECT_EQ(r.error(), "script:1: tap: wrong arguments for 'tap'");
    EXPECT_FALSE(r.parse("# ok\nfly away\n"));
    EXPECT_EQ(r.error(), "script:2: fly away: unknown command 'fly'");
    EXPECT_FALSE(r.parse("expect-text A \"open"));
    EXPECT_TRUE(r.parse("quit\n"));
}

// Play keys reach input in the frame after the command, in order, for that frame only; Enter is
// also typed, as the platform reports it; an unknown key name is a syntax error.
TEST(Script, PlayKeysReachInputForOneFrame) {
    Fixture f;
    // Keeps one entry per frame, empty when no key came, so a key that lasted into a second frame
    // would show up twice.
    struct Seen : Behaviour {
        std::vector<std::vector<KeyPress>> frames;
        std::string typed;
        void update() override {
            frames.push_back(Engine::current().input().keysPressed());
            typed += Engine::current().input().typed();
        }
    };
    auto* seen = f.e.sceneRoot().addChild("Seen")->add<Seen>();
    EXPECT_EQ(f.run("key LEFT\nkey space\nkey ctrl+Z\nkey g\nkey enter\nkey shift+tab\n"),
              ScriptRunner::Status::Done)
        << f.r.error();
    std::vector<KeyPress> all;
    for (const auto& frame : seen->frames) {
        EXPECT_LE(frame.size(), 1u);  // each command's key in a frame of its own
        all.insert(all.end(), frame.begin(), frame.end());
    }
    // Six commands and six presses in all: none was lost and none was repeated.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].key, Key::Left);
    EXPECT_EQ(all[1].key, Key::Space);
    // The script's capital Z arrives as a small z with ctrl set apart from it.
    EXPECT_TRUE(all[2].key == Key::Letter && all[2].letter == 'z' && all[2].ctrl);
    EXPECT_TRUE(all[3].key == Key::Letter && all[3].letter == 'g' && !all[3].ctrl);
    EXPECT_EQ(all[4].key, Key::Enter);
    EXPECT_TRUE(all[5].key == Key::Tab && all[5].shift && !all[5].ctrl);
    EXPECT_EQ(seen->typed, "\n");

    ScriptRunner r;
    // A modifier needs a key after it, and ctrl+back is refused although ctrl+Z and shift+tab are
    // accepted.
    for (const char* bad : {"key f1", "key ctrl+", "key gg", "key ctrl+back", "key shift+"})
        EXPECT_FALSE(r.parse(bad)) << bad;
}
