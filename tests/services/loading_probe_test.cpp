// The loading screen's greeting against probe servers of our own on 127.0.0.1: one that
// answers, one that fails, one that refuses, one that stalls past the time-out, and one that
// is still silent when the screen is left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "../support/local_server.h"
#include "../support/scoped_env.h"
#include "engine/components.h"
#include "platform/web_settings.h"
#include "services/loading.h"
#include "services/toast.h"

using rummy::Loading;
using rummy::platform::WebSettings;
using rummy::testing::Reply;

namespace {

// Each test sets up its server's answer, calls probeAt to open the loading screen on that address,
// and then steps the engine until a greeting appears or the screen is left.
class LoadingProbe : public rummy::testing::LocalServerTest {
  protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        engine.registerScene(
            "Loading", [this](eng::Node& root) { loading = root.addChild("Bar")->add<Loading>(); });
        engine.registerScene("MainMenu", [](eng::Node& root) { root.addChild("Menu"); });
    }
    void TearDown() override {
        // The variables go back to their old values first, so that the reload reads those and not
        // this test's address.
        url_.reset();
        timeout_.reset();
        WebSettings::reload();
        LocalServerTest::TearDown();
    }
    void probeAt(const std::string& url, const char* timeoutMs = nullptr) {
        // The settings must be reloaded after the variables are set and before the scene starts
        // its probe. Calling this twice in a test is fine: emplace destroys the old override,
        // which puts the variable back, before making the new one.
        url_.emplace("RUMMY_PROBE_HTTPS_URL", url.c_str());
        if (timeoutMs) timeout_.emplace("RUMMY_HTTP_TIMEOUT_MS", timeoutMs);
        WebSettings::reload();
        engine.loadSceneNow("Loading");
    }
    // The greeting on screen now, or "".
    std::string greeting() {
        for (auto& c : engine.sceneRoot().children())
            if (c->name() == "Message")
                if (auto* l = c->getInChildren<eng::Label>()) return l->text();
        return "";
    }
    bool greeted() {
        // Leaving the screen also ends the wait, so true does not prove a greeting; the tests
        // check the text themselves.
        return stepUntil([&] { return !greeting().empty() || engine.sceneName() != "Loading"; });
    }
    Loading* loading = nullptr;
    std::optional<testsupport::ScopedEnv> url_, timeout_;
};

TEST_F(LoadingProbe, AnAnswerWelcomesAnErrorStatusAsksToCheckTheConnection) {
    server.reply("/ok", Reply::text("<html>hello</html>"));
    server.reply("/broken", Reply::text("down", 503));
    for (const auto& [path, want] :
         {std::pair{"/ok", Loading::kWelcome}, std::pair{"/broken", Loading::kNoInternet}}) {
        SCOPED_TRACE(path);
        probeAt(server.url(path));
        ASSERT_TRUE(greeted());
        EXPECT_EQ(engine.sceneName(), "Loading");
        EXPECT_EQ(greeting(), want);
    }
    // Two visits make two requests: a failed status is not tried again.
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].method, "GET");
}

TEST_F(LoadingProbe, ARefusedConnectionAsksToCheckTheConnection) {
    probeAt("http://127.0.0.1:" + std::to_string(rummy::testing::TestServer::refusedPort()) + "/");
    ASSERT_TRUE(greeted());
    EXPECT_EQ(greeting(), Loading::kNoInternet);
}

TEST_F(LoadingProbe, AProbeStalledPastItsTimeOutAsksToCheckTheConnection) {
    server.reply("/probe", Reply::stalled());
    // 300 milliseconds run out well before the screen hands over, so the greeting must come while
    // it is still up.
    probeAt(server.url("/probe"), "300");
    ASSERT_TRUE(greeted());
    EXPECT_EQ(engine.sceneName(), "Loading");
    EXPECT_EQ(greeting(), Loading::kNoInternet);
}

TEST_F(LoadingProbe, NoGreetingWhenTheScreenIsLeftFirst) {
    server.reply("/probe", Reply::stalled());
    probeAt(server.url("/probe"));
    ASSERT_TRUE(stepUntil([&] { return engine.sceneName() == "MainMenu"; }));
    server.stop();  // the stalled request is let go now, and fails
    // One second of frames gives the late failure time to arrive; it must not put a greeting on
    // the main menu.
    for (int i = 0; i < 60; ++i) engine.step(1.f / 60);
    EXPECT_EQ(greeting(), "");
}

}  // namespace
