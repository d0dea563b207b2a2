// The player-record client against a real HTTP server on 127.0.0.1: the bodies it sends, and
// what it logs for each kind of answer.
#include "services/player_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/local_server.h"
#include "../support/run_command.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "platform/http.h"
#include "platform/web_settings.h"

using rummy::testing::Reply;
using rummy::testing::Seen;

namespace {

// Puts the three record helpers on one node, points them at the local server and captures the log,
// which is where their handling of an answer can be seen. A test sets a reply, calls a helper,
// lets settle() step frames until the answer is handled, and then compares the requests the server
// saw and the lines from answers().
class PlayerRecords : public rummy::testing::LocalServerTest {
  protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        eng::Prefs::useInMemory();
        setenv("RUMMY_RECORDS_URL", server.url("/pebblemixv1").c_str(), 1);
        // Short enough for the stalled request to end soon, yet above the 300 ms of the slowest
        // delayed reply, which must still arrive.
        setenv("RUMMY_HTTP_TIMEOUT_MS", "400", 1);
        // The address and the time-out are taken from the environment here, so both have to be set
        // first.
        rummy::platform::WebSettings::reload();
        node = engine.sceneRoot().addChild("Records");
        add = node->add<rummy::AddDataHelper>();
        get = node->add<rummy::GetDataHelper>();
        update = node->add<rummy::UpdateDataHelper>();
    }
    void TearDown() override {
        unsetenv("RUMMY_RECORDS_URL");
        unsetenv("RUMMY_HTTP_TIMEOUT_MS");
        rummy::platform::WebSettings::reload();
        LocalServerTest::TearDown();
    }
    // Steps frames until the server has seen `n` requests and every answer is handled.
    void settle(size_t n) {
        // The count runs from the start of the test, so a loop over cases passes the number seen
        // before plus one. A failed ASSERT leaves only this function, and the test goes on to its
        // own checks.
        ASSERT_TRUE(stepUntil([&] {
            return server.requests().size() >= n && rummy::platform::Http::inFlight() == 0;
        }));
        for (int i = 0; i < 3; ++i) engine.step(1.f / 60);
    }
    // The log lines after the operation's own "called" line.
    std::vector<std::string> answers() const {
        // Works on a copy, so the captured log keeps the "called" lines for tests that count them.
        std::vector<std::string> out(log.lines().begin(), log.lines().end());
        std::erase_if(out, [](const std::string& l) {
            return l == "AddNewPlayer" || l == "GetPlayerAllData" || l == "UpdatePlayer";
        });
        return out;
    }

    eng::Log::Capture log;
    // The scene owns the node and the node its helpers; after the node is destroyed, none of these
    // pointers may be used.
    eng::Node* node = nullptr;
    rummy::AddDataHelper* add = nullptr;
    rummy::GetDataHelper* get = nullptr;
    rummy::UpdateDataHelper* update = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(PlayerRecords, AFreshInstallRegistersWithTheExactBody) {
    server.reply("/pebblemixv1/gameaddplayer", Reply::text("Done"));
    add->AddNewPlayer();
    EXPECT_EQ(log.count("AddNewPlayer"), 1);  // logged at once, before any answer
    settle(1);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/pebblemixv1/gameaddplayer");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    // The preferences are empty on a fresh install, and the members are still sent, as empty
    // texts.
    EXPECT_EQ(seen[0].body, R"({"GAME":"Marvique","NAME":"","FBID":"","EMAIL":""})");
    EXPECT_EQ(answers(), (Lines{"Result: Done", "User Registered"}));
}

TEST_F(PlayerRecords, TheBodyCarriesTheStoredPlayerAndUpdateUsesItsOwnPath) {
    auto& prefs = eng::Prefs::global();
    prefs.setString("playerName", "Asha \"Ace\"");
    prefs.setString("fbID", "fb-7");
    prefs.setString("email", "asha@example.org");
    server.reply("/pebblemixv1/gameupdateplayer", Reply::text("Updated"));
    update->UpdatePlayer();
    settle(1);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/pebblemixv1/gameupdateplayer");
    EXPECT_EQ(
        seen[0].body,
        R"({"GAME":"Marvique","NAME":"Asha \"Ace\"","FBID":"fb-7","EMAIL":"asha@example.org"})");
    // An update logs the result alone; the "User Registered" and "Updating User" lines belong to
    // registration.
    EXPECT_EQ(answers(), (Lines{"Result: Updated"}));
}

TEST_F(PlayerRecords, RegistrationAnswers) {
    const struct {
        Reply reply;
        Lines lines;
    } cases[] = {
        {Reply::text("Exist"), {"Result: Exist", "Updating User"}},
        {Reply::text("exist"), {"Result: exist", "User Registered"}},
        {Reply::text(""), {"Result: ", "User Registered"}},
        {Reply::text("Exist", 500), {"HTTP 500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.front());
        log.clear();
        const size_t before = server.requests().size();
        server.reply("/pebblemixv1/gameaddplayer", c.reply);
        add->AddNewPlayer();
        settle(before + 1);
        EXPECT_EQ(answers(), c.lines);
    }
}

TEST_F(PlayerRecords, LookupAnswers) {
    const struct {
        // A name of its own for the trace, because the first case expects no lines and has no
        // front() to show.
        const char* name;
        Reply reply;
        Lines lines;
    } cases[] = {
        {"empty", Reply::text(""), {}},
        {"error",
         Reply::text("Error"),
         {"Got PLayer All DataError", "Ther was internal server error !!!"}},
        {"array",
         Reply::json(R"([ {"FBID": "x", "score": 3} ])"),
         {R"(Got PLayer All Data[ {"FBID": "x", "score": 3} ])", R"([{"FBID":"x","score":3}])"}},
        {"object", Reply::json(R"({"FBID":"x"})"), {R"(Got PLayer All Data{"FBID":"x"})"}},
        {"garbage", Reply::text("<html>"), {"Got PLayer All Data<html>"}},
        {"status", Reply::text("[]", 404), {"HTTP 404"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const size_t before = server.requests().size();
        server.reply("/pebblemixv1/gamegetplayer", c.reply);
        get->GetPlayerAllData("x");
        settle(before + 1);
        EXPECT_EQ(answers(), c.lines);
    }
}

TEST_F(PlayerRecords, AnIdWithAQuoteStillMakesValidJson) {
    server.reply("/pebblemixv1/gamegetplayer", Reply::text(""));
    get->GetPlayerAllData("a\"b\\c\n");
    settle(1);
    const std::string body = server.requests().at(0).body;
    // In this raw string the last two characters of the id are a backslash and an n: the line
    // break has to be escaped, since JSON allows no bare one inside a string.
    EXPECT_EQ(body, R"({"FBID":"a\"b\\c\n"})");
    const auto parsed = nlohmann::json::parse(body);
    EXPECT_EQ(parsed.at("FBID"), "a\"b\\c\n");
}

// Answers are handled in the order they complete, not the order they were sent.
TEST_F(PlayerRecords, SeveralRequestsInFlightAnswerInCompletionOrder) {
    // The first request sent is the last one answered, so handling in sending order would put
    // "slow" before "fast".
    server.reply("/pebblemixv1/gameaddplayer", Reply::text("slow").after(300));
    server.reply("/pebblemixv1/gameupdateplayer", Reply::text("fast"));
    add->AddNewPlayer();
    update->UpdatePlayer();
    settle(2);
    EXPECT_EQ(answers(), (Lines{"Result: fast", "Result: slow", "User Registered"}));
}

TEST_F(PlayerRecords, AStalledServerEndsByTheTimeOutWhileFramesStep) {
    server.reply("/pebblemixv1/gameupdateplayer", Reply::stalled());
    const uint64_t before = engine.frame();
    update->UpdatePlayer();
    // The time-out is 400 ms, so five seconds leave room for a slow machine.
    ASSERT_TRUE(stepUntil([&] { return answers().size() == 1; }, 5));
    EXPECT_NE(answers()[0].find("time"), std::string::npos) << answers()[0];
    // If the call blocked until the time-out, hardly a frame would pass; more than 20 shows that
    // the engine kept stepping.
    EXPECT_GT(engine.frame() - before, 20u);
}

TEST_F(PlayerRecords, ARequestEndsWithItsObject) {
    server.reply("/pebblemixv1/gameaddplayer", Reply::text("Exist").after(200));
    add->AddNewPlayer();
    eng::destroy(node);
    engine.step(1.f / 60);
    EXPECT_EQ(rummy::AddDataHelper::instance, nullptr);
    // The condition is never true, so this just steps for half a second, well past the 200 ms
    // after which the answer comes. The result is of no use here.
    stepUntil([&] { return false; }, 0.5);
    EXPECT_TRUE(answers().empty());
}

TEST_F(PlayerRecords, TheLastObjectMadeIsTheInstance) {
    auto* second = engine.sceneRoot().addChild("More")->add<rummy::GetDataHelper>();
    EXPECT_EQ(rummy::GetDataHelper::instance, second);
    // Each helper type keeps an instance of its own, so a second GetDataHelper leaves the one for
    // AddDataHelper as it was.
    EXPECT_EQ(rummy::AddDataHelper::instance, add);
}

}  // namespace

namespace {

// rummy-tool sends the same requests with the game's code and prints the exchange.
TEST(PlayerRecordsTool, PrintsWhatWasSentAndAnswered) {
    rummy::testing::TestServer server;
    ASSERT_GT(server.start(), 0);
    server.reply("/pebblemixv1/gameaddplayer", Reply::text("Exist"));
    server.reply("/pebblemixv1/gamegetplayer", Reply::text("Error"));
    // A shell assignment in front of a command holds for that command only, so the test's own
    // environment stays as it is.
    const std::string env = "RUMMY_RECORDS_URL=" + server.url("/pebblemixv1") + " ";
    const std::string tool = std::string(RUMMY_BINARY_DIR) + "/tools/rummy-tool records ";

    auto add = testsupport::runCommand(env + tool + "add");
    ASSERT_EQ(add.status, 0) << add.out;
    const auto a = nlohmann::json::parse(add.out);
    EXPECT_EQ(a["sent"]["body"], R"({"GAME":"Marvique","NAME":"","FBID":"","EMAIL":""})");
    EXPECT_EQ(a["sent"]["url"], server.url("/pebblemixv1/gameaddplayer"));
    EXPECT_EQ(a["answer"]["body"], "Exist");
    EXPECT_EQ(a["log"],
              nlohmann::json::parse(R"(["AddNewPlayer","Result: Exist","Updating User"])"));

    // The single quotes are for the shell: the id, with its space and double quotes, reaches the
    // tool as one argument.
    auto get = testsupport::runCommand(env + tool + "get 'id \"q\"'");
    ASSERT_EQ(get.status, 0) << get.out;
    const auto g = nlohmann::json::parse(get.out);
    EXPECT_EQ(g["sent"]["body"], R"({"FBID":"id \"q\""})");
    EXPECT_EQ(g["log"].back(), "Ther was internal server error !!!");

    const auto refused =
        testsupport::runCommand("RUMMY_RECORDS_URL=http://127.0.0.1:" +
                                std::to_string(rummy::testing::TestServer::refusedPort()) +
                                "/pebblemixv1 " + tool + "update");
    // A refused connection is still an exchange the tool can print, so it exits with 0 and reports
    // the failure in the JSON.
    ASSERT_EQ(refused.status, 0) << refused.out;
    EXPECT_TRUE(nlohmann::json::parse(refused.out)["answer"]["failed"].get<bool>());

    // An answer that is not UTF-8 is printed escaped, byte for byte, in the answer and the log.
    server.reply("/pebblemixv1/gameupdateplayer",
                 Reply::bytes(std::string("Ex\xff\\ist\xc3", 8), "text/plain"));
    const auto odd = testsupport::runCommand(env + tool + "update");
    ASSERT_EQ(odd.status, 0) << odd.out;
    const auto o = nlohmann::json::parse(odd.out);
    // The backslash of the answer itself is doubled, so it cannot be mistaken for the start of an
    // escaped byte such as \xff.
    EXPECT_EQ(o["answer"]["body"], "Ex\\xff\\\\ist\\xc3");
    EXPECT_EQ(o["log"].back(), "Result: Ex\\xff\\\\ist\\xc3") << odd.out;

    // In turn: no operation, a lookup without its id, an unknown operation and an unknown option.
    // Each ends with status 2, unlike the failed request above.
    for (const char* bad : {"", "get", "delete", "add --wat"})
        EXPECT_EQ(testsupport::runCommand(tool + bad).status, 2) << bad;
    server.stop();
}

}  // namespace
