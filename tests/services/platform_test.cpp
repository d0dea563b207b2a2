// The device layers as the desktop has them: the system toast bridge and push messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/one_line.h"
#include "platform/push.h"
#include "platform/system_toast.h"
#include "services/notif.h"
#include "services/toast_message_script.h"

using namespace eng;
using namespace rummy;

TEST(ToastMessageScript, LogsOnTheInterfaceThreadAndShowsAShortToast) {
    Engine e;
    Log::Capture log;
    auto* bridge = e.sceneRoot().addChild("AndroidToast")->add<ToastMessageScript>();
    EXPECT_EQ(ToastMessageScript::instance, bridge);
    e.step(0.1f);
    // No system toast is set in this test, so the work runs within the call and the text appears
    // as a "Message" node in the scene.
    bridge->showToastOnUiThread("Saved");
    EXPECT_EQ(bridge->toastString, "Saved");
    EXPECT_EQ(log.count("AndroidToast: Running on UI thread"), 1);
    Node* toast = e.sceneRoot().find("Message");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getInChildren<Label>()->text(), "Saved");
}

TEST(ToastMessageScript, ADeviceToastRunsTheWorkOnItsOwnThread) {
    // Stands in for a device: it only queues the work, so the test decides when the interface
    // thread runs.
    struct Device : platform::SystemToast {
        std::vector<std::function<void()>> queued;
        std::vector<std::string> shown;
        void runOnUiThread(std::function<void()> w) override { queued.push_back(std::move(w)); }
        void makeTextAndShow(const std::string& t) override { shown.push_back(t); }
    } device;
    platform::setSystemToast(&device);
    Engine e;
    Log::Capture log;
    auto* bridge = e.sceneRoot().addChild("Bridge")->add<ToastMessageScript>();
    e.step(0.1f);
    bridge->showToastOnUiThread("Hello");
    EXPECT_TRUE(log.lines().empty());  // nothing until the interface thread runs it
    ASSERT_EQ(device.queued.size(), 1u);
    device.queued[0]();
    // The prefix is the name of the bridge's node, here "Bridge" and "AndroidToast" in the test
    // above.
    EXPECT_EQ(log.count("Bridge: Running on UI thread"), 1);
    EXPECT_EQ(device.shown, std::vector<std::string>{"Hello"});
    EXPECT_EQ(e.sceneRoot().find("Message"), nullptr);
    // The pointer is shared by the whole process and device is a local, so it is taken back before
    // the test ends.
    platform::setSystemToast(nullptr);
}

TEST(Notif, LogsTheTokenAndTheSenderOfEachMessage) {
    auto& push = platform::PushMessaging::instance();
    // A search from the end limited to position 0 matches only at the start, so this asks for a
    // prefix.
    EXPECT_EQ(push.token().rfind("desktop-", 0), 0u);
    // Posted before any listener exists; the message has to be held until Notif subscribes.
    push.post({"early-sender", "waits for a listener"});
    Engine e;
    Log::Capture log;
    e.sceneRoot().addChild("Notif")->add<Notif>();
    e.step(0.1f);  // starts and subscribes; the service calls back in the same frame
    EXPECT_EQ(log.count("Received Reg Token:" + push.token()), 1);
    EXPECT_EQ(log.count("Received a new Message from:early-sender"), 1);
    push.post({"promo-service", "Come back for your chest"});
    e.step(0.1f);
    EXPECT_EQ(log.count("Received a new Message from:promo-service"), 1);
    EXPECT_EQ(log.lines().size(), 3u);
    // The desktop shows each message's text as a toast.
    std::vector<std::string> toasts;
    for (const auto& c : e.sceneRoot().children())
        if (c->name() == "Message") toasts.push_back(c->find("Panel/Text")->get<Label>()->text());
    EXPECT_EQ(toasts, (std::vector<std::string>{"waits for a listener", "Come back for your chest"}));
}

// A message's text comes from outside: one line, no control byte, no broken character, bounded.
TEST(Notif, TheShownTextIsOneBoundedLineOfWholeCharacters) {
    // One repeat is five characters of 3 bytes and a space, 16 bytes, so the text has 1600 bytes
    // and a cut at an arbitrary byte could split a character.
    const std::string longHindi = [] {
        std::string t;
        for (int i = 0; i < 100; ++i) t += "पत्ता ";
        return t;
    }();
    // A line break, tab or bell becomes one space each, while broken bytes vanish and leave the
    // spaces around them, hence the two in "bad  bytes". An empty body falls back to the sender.
    const struct {
        platform::PushMessage m;
        std::string shown;
    } cases[] = {
        {{"sender", "Two\nlines\tand a bell\a"}, "Two lines and a bell "},
        {{"sender", ""}, "sender"},
        {{"sender", "bad \xff\xc3 bytes"}, "bad  bytes"},
        {{"", ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Notif::shownText(c.m), c.shown) << c.m.body;
    const std::string cut = Notif::shownText({"s", longHindi});
    // size() counts bytes, so the limit here is kShownChars bytes plus the 3 of the ellipsis.
    EXPECT_LE(cut.size(), Notif::kShownChars + std::string("…").size());
    EXPECT_EQ(cut.substr(cut.size() - std::string("…").size()), "…");
    EXPECT_TRUE(eng::isUtf8(cut));
    // What stands before the ellipsis must be an unchanged beginning of the original.
    EXPECT_EQ(longHindi.rfind(cut.substr(0, cut.size() - std::string("…").size()), 0), 0u);
}
