/*
 * Runs the HTTP client against a server on the local machine while the engine steps its frames.
 * The tests set up replies on `server`, send a request, and call `stepUntil` until the call is
 * done or its handler has run. An `HttpCall` owns its request: dropping it cancels the request and
 * its answer, so a test must hold the call for as long as it wants the result. `Fetcher` and
 * `RoutineFetcher` show that ownership inside a scene part and inside a routine's frame.
 * `Http::inFlight()` counts requests across all calls, so tests that read it need earlier ones to
 * have ended.
 */
#include "platform/http.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/local_server.h"
#include "engine/node.h"
#include "engine/routine.h"

using namespace rummy::platform;
using rummy::testing::LocalServerTest;
using rummy::testing::Reply;
using rummy::testing::TestServer;

namespace {

// Short limits, so that a request that goes wrong ends within two seconds. The body limit is 1 <<
// 20, or 1048576 bytes, and a test narrows just the limit it is about.
HttpLimits quick(long totalMs = 2000, size_t maxBody = 1 << 20) {
    HttpLimits l;
    l.connectTimeoutMs = 1000;
    l.totalTimeoutMs = totalMs;
    l.maxBodyBytes = maxBody;
    return l;
}

// The limits go onto the request before it is moved into `send`, since `r` must not be relied on
// afterwards.
HttpCall sendWith(HttpRequest r, HttpLimits limits, Http::Handler h = {}) {
    r.limits = limits;
    return Http::send(std::move(r), std::move(h));
}

HttpRequest getOf(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return r;
}

class HttpTest : public LocalServerTest {};

}  // namespace

TEST_F(HttpTest, AnswersBodiesStatusesAndBytes) {
    // The length of 16 is given because the text has NULs: without it the string would end after
    // the first 8 bytes.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);  // bytes with NULs in them
    server.reply("/text", Reply::text("Welcome"));
    server.reply("/missing", Reply::text("no such page", 404));
    server.reply("/broken", Reply::text("oops", 500));
    server.reply("/icon.png", Reply::bytes(png, "image/png"));
    server.reply("/moved", Reply::redirect("/text"));
    struct Case {
        std::string path;
        long status;
        bool failed;
        std::string body, errorText;
    };
    // A 404 or 500 is still an answer, so `error` stays None and the body is kept, while
    // `failed()` and the error text come from the status. `/moved` reports the status and body of
    // the page it leads to.
    const std::vector<Case> cases = {
        {"/text", 200, false, "Welcome", ""},
        {"/missing", 404, true, "no such page", "HTTP 404"},
        {"/broken", 500, true, "oops", "HTTP 500"},
        {"/icon.png", 200, false, png, ""},
        {"/moved", 200, false, "Welcome", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpCall call = Http::get(server.url(c.path));
        ASSERT_TRUE(stepUntil([&] { return call.done(); }));
        const HttpResponse& r = call.response();
        EXPECT_EQ(r.error, HttpError::None);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.failed(), c.failed);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.errorText(), c.errorText);
    }
}

TEST_F(HttpTest, PostSendsTheUtf8BodyAndHeadersInOnePiece) {
    // The reply echoes the header and the body, so one comparison below checks that both arrived
    // unchanged.
    server.handle("/gameaddplayer", [](const rummy::testing::Seen& s) {
        return Reply::text(s.header("Content-Type") + "|" + s.body);
    });
    const std::string body = R"({"GAME":"Marvique","NAME":"अर्जुन ગુજરાતી"})";
    // Declared before the call because the handler writes to it by reference, and locals are
    // destroyed in reverse order.
    std::string answer;
    HttpCall call =
        Http::post(server.url("/gameaddplayer"), body, {{"Content-Type", "application/json"}},
                   [&](const HttpResponse& r) { answer = r.body; });
    ASSERT_TRUE(stepUntil([&] { return call.done(); }));
    EXPECT_EQ(answer, "application/json|" + body);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].header("Expect"), "");  // no "100-continue" round trip
}

// A server that accepts and never answers used to hold the request for ever; now the total
// time-out ends it, and the game's frames go on meanwhile.
TEST_F(HttpTest, StalledRequestEndsByItsTimeOutWhileFramesStep) {
    server.reply("/stall", Reply::stalled());
    HttpCall call = sendWith(getOf(server.url("/stall")), quick(300));
    const uint64_t before = engine.frame();
    // The wait of five seconds is far above the 300 ms limit, so it is the request's own time-out
    // that ends it.
    ASSERT_TRUE(stepUntil([&] { return call.done(); }, 5));
    EXPECT_EQ(call.response().error, HttpError::Timeout);
    EXPECT_TRUE(call.response().failed());
    EXPECT_FALSE(call.response().errorText().empty());
    // About 300 ms at ~2 ms a frame: the engine stepped all along.
    EXPECT_GT(engine.frame() - before, 20u);
}

TEST_F(HttpTest, SettingsLimitsApplyWhenTheRequestNamesNone) {
    setenv("RUMMY_HTTP_TIMEOUT_MS", "250", 1);
    // The settings are reloaded after each change to the variable, both here and when it is
    // removed.
    WebSettings::reload();
    server.reply("/stall", Reply::stalled());
    HttpCall call = Http::get(server.url("/stall"));
    // The outcome is kept and asserted only after the variable is removed, because a failing
    // ASSERT returns at once and would leave 250 ms in force for later tests.
    const bool ended = stepUntil([&] { return call.done(); }, 5);
    unsetenv("RUMMY_HTTP_TIMEOUT_MS");
    WebSettings::reload();
    ASSERT_TRUE(ended);
    EXPECT_EQ(call.response().error, HttpError::Timeout);
}

TEST_F(HttpTest, RefusedConnectionAndOversizedBodyFail) {
    server.reply("/big", Reply::text(std::string(5000, 'x')));
    HttpCall refused = sendWith(
        getOf("http://127.0.0.1:" + std::to_string(TestServer::refusedPort()) + "/"), quick());
    HttpCall big = sendWith(getOf(server.url("/big")), quick(2000, 1000));
    ASSERT_TRUE(stepUntil([&] { return refused.done() && big.done(); }));
    EXPECT_EQ(refused.response().error, HttpError::Connect);
    // No HTTP answer came, so there is no status to report.
    EXPECT_EQ(refused.response().status, 0);
    EXPECT_EQ(big.response().error, HttpError::TooLarge);
    // The 5000 byte body passes the limit of 1000, and none of the part already read is handed on.
    EXPECT_TRUE(big.response().body.empty());
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetchedAlsoAfterARedirect) {
    server.reply("/to-file", Reply::redirect("file:///etc/passwd"));
    server.reply("/to-ftp", Reply::redirect("ftp://127.0.0.1/x"));
    // Covers the scheme in capitals, a bare path and an empty address. The last two start as
    // allowed addresses, so the scheme has to be checked again at the redirect.
    const std::vector<std::string> urls = {
        "file:///etc/passwd",   "FILE:///etc/passwd",  "ftp://127.0.0.1/",
        "gopher://127.0.0.1/",  "/etc/passwd",         "",
        server.url("/to-file"), server.url("/to-ftp"),
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        HttpCall call = sendWith(getOf(url), quick());
        ASSERT_TRUE(stepUntil([&] { return call.done(); }));
        EXPECT_EQ(call.response().error, HttpError::BadAddress);
        EXPECT_TRUE(call.response().body.empty());
        EXPECT_EQ(call.response().body.find("root:"), std::string::npos);
    }
    // The redirects reached our server and went no further.
    EXPECT_EQ(server.requestCount("/to-file"), 1u);
}

TEST_F(HttpTest, SeveralInFlightAreAnsweredInCompletionOrder) {
    // The slowest is sent first, so the order of completion is the reverse of the order of
    // sending.
    server.reply("/slow", Reply::text("slow").after(600));
    server.reply("/mid", Reply::text("mid").after(300));
    server.reply("/fast", Reply::text("fast"));
    std::vector<std::string> order;
    auto note = [&](const HttpResponse& r) { order.push_back(r.body); };
    HttpCall a = Http::get(server.url("/slow"), note);
    HttpCall b = Http::get(server.url("/mid"), note);
    HttpCall c = Http::get(server.url("/fast"), note);
    // Read before any frame is stepped: a request counts from the moment it is sent.
    EXPECT_EQ(Http::inFlight(), 3u);
    ASSERT_TRUE(stepUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "mid", "slow"}));
    EXPECT_EQ(Http::inFlight(), 0u);
}

namespace {
// A part that owns its request, as a screen would.
struct Fetcher : eng::Behaviour {
    std::string url;
    int* answers = nullptr;
    HttpCall call;
    void start() override {
        // The handler uses `this`, which is sound only because `call` is a member: it goes with
        // the part and takes the handler with it.
        call = Http::get(url, [this](const HttpResponse&) { ++*answers; });
    }
};
}  // namespace

TEST_F(HttpTest, RequestIsCancelledWithItsOwnerAndTheAnswerDropped) {
    server.reply("/later", Reply::text("late").after(200));
    int answers = 0;
    eng::Node* n = engine.sceneRoot().addChild("Fetcher");
    auto* f = n->add<Fetcher>();
    f->url = server.url("/later");
    f->answers = &answers;
    engine.step(1.f / 60);  // start() sends
    ASSERT_EQ(Http::inFlight(), 1u);
    eng::destroy(n);
    engine.step(1.f / 60);
    EXPECT_EQ(Http::inFlight(), 0u);
    // Long enough for the answer to have come back had it not been cancelled.
    stepUntil([] { return false; }, 0.5);
    EXPECT_EQ(answers, 0);

    // A handler may drop its own call and send the next one.
    server.reply("/next", Reply::text("next"));
    HttpCall first, second;
    std::string got;
    first = Http::get(server.url("/next"), [&](const HttpResponse&) {
        // This drops the call whose handler is running. The lines after it still use the captures,
        // so the handler must stay alive until it returns.
        first = HttpCall();
        second = Http::get(server.url("/next"), [&](const HttpResponse& r) { got = r.body; });
    });
    ASSERT_TRUE(stepUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "next");
}

namespace {
// The routine form: the call lives in the routine's frame and waits on its answer.
struct RoutineFetcher : eng::Behaviour {
    std::string url;
    std::string* got = nullptr;
    void start() override { startRoutine(fetch(url, got)); }
    // Static, with the address taken by value, so the routine's frame holds its own copy and does
    // not lean on the part. `got` is only a pointer, so its string must outlive the routine.
    static eng::Routine fetch(std::string url, std::string* got) {
        HttpCall call = Http::get(url);
        // Refers to `call` in the same frame, so the two live and end together.
        auto answered = [&call] { return call.done(); };
        co_await eng::until(answered);
        *got = call.response().body;
    }
};
}  // namespace

TEST_F(HttpTest, ARoutineWaitsOnItsCallAndItsEndCancelsIt) {
    server.reply("/now", Reply::text("now"));
    server.reply("/later", Reply::text("late").after(200));
    std::string now, later;
    eng::Node* a = engine.sceneRoot().addChild("A");
    // The fields can be set after `add` because `start()` runs on a later step.
    a->add<RoutineFetcher>()->url = server.url("/now");
    a->get<RoutineFetcher>()->got = &now;
    eng::Node* b = engine.sceneRoot().addChild("B");
    b->add<RoutineFetcher>()->url = server.url("/later");
    b->get<RoutineFetcher>()->got = &later;
    // A's reply comes at once and B's after 200 ms, so this returns while B is still waiting.
    ASSERT_TRUE(stepUntil([&] { return now == "now"; }));
    eng::destroy(b);  // mid-wait: the routine's frame, and the call in it, go
    engine.step(1.f / 60);
    EXPECT_EQ(Http::inFlight(), 0u);
    stepUntil([] { return false; }, 0.4);
    EXPECT_EQ(later, "");
}
