// rummy-tool records: sends one player-record request with the game's own client and prints
// what was sent, what came back and what the client logged. The player's name, id and e-mail
// come from the store in --data-dir (none: empty, as on a fresh install); the host from
// RUMMY_RECORDS_URL / RUMMY_RECORDS_HOST / RUMMY_RECORDS_PORT.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "platform/http.h"
#include "platform/web_settings.h"
#include "services/player_records.h"
#include "tool.h"

namespace tool {
namespace {

Json g_exchange;

void record(const std::string& url, const std::string& body,
            const rummy::platform::HttpResponse& r) {
    g_exchange["sent"] = {
        {"method", "POST"}, {"url", url}, {"contentType", "application/json"}, {"body", body}};
    Json answer;
    answer["status"] = r.status;
    answer["body"] = r.body;
    answer["failed"] = r.failed();
    if (r.failed()) answer["error"] = r.errorText();
    g_exchange["answer"] = answer;
}

}  // namespace

Json runRecords(Args& args) {
    if (args.done()) throw UsageError("missing operation: add, get ID or update");
    const std::string op(args.next());
    std::string id, dataDir;
    if (op == "get") {
        if (args.done()) throw UsageError("get needs the player's id");
        id = std::string(args.next());
    } else if (op != "add" && op != "update") {
        throw UsageError("unknown operation '" + op + "': add, get ID or update");
    }
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--data-dir")
            dataDir = std::string(args.value(w));
        else
            throw UsageError("unknown option '" + std::string(w) + "'");
    }
    // Only an existing store is read; the tool never makes one.
    const std::string store = dataDir + "/prefs.sqlite";
    if (!dataDir.empty() && std::filesystem::is_regular_file(store))
        eng::Prefs::open(store);
    else
        eng::Prefs::useInMemory();

    eng::Log::setEnabled(true);
    eng::Log::Capture log;
    g_exchange = Json::object();
    rummy::PlayerRecordsObserver::onAnswer = record;

    eng::Engine engine;
    eng::Node* node = engine.sceneRoot().addChild("Records");
    if (op == "add")
        node->add<rummy::AddDataHelper>()->AddNewPlayer();
    else if (op == "get")
        node->add<rummy::GetDataHelper>()->GetPlayerAllData(id);
    else
        node->add<rummy::UpdateDataHelper>()->UpdatePlayer();

    // The request's own time-outs end it; frames step meanwhile, as in the game.
    const auto& limits = rummy::platform::WebSettings::get().limits;
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(limits.connectTimeoutMs + limits.totalTimeoutMs + 2000);
    while (!g_exchange.contains("answer") && std::chrono::steady_clock::now() < deadline) {
        engine.step(1.f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < 3; ++i) engine.step(1.f / 60);
    rummy::PlayerRecordsObserver::onAnswer = nullptr;

    Json out;
    out["operation"] = op;
    out["sent"] = g_exchange.value("sent", Json());
    out["answer"] = g_exchange.value("answer", Json());
    out["log"] = log.lines();
    return out;
}

}  // namespace tool
