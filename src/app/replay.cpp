#include "app/replay.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "app/game_recorder.h"
#include "app/replay_pilot.h"
#include "art/ui_shapes.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/one_line.h"
#include "engine/random.h"
#include "engine/read_file.h"
#include "rules/seats.h"
#include "services/localization_manager.h"
#include "services/scene_controller.h"
#include "services/toast.h"
#include "table/board_manager.h"
#include "table/score_board.h"
#include "ui/kit.h"

namespace rummy {

namespace {
constexpr std::size_t kMaxLogBytes = 1 << 20;

struct Pending {
    std::optional<GameLog> log;
    bool closeWhenDone = false;
};
Pending& pending() {
    static Pending p;
    return p;
}

// What a replay sets that outlives its scene, as it was before: put back when the replay ends.
struct Before {
    bool kept = false;
    int players = 0, stake = 0;
    std::uint64_t seed = 0;
    std::vector<std::uint64_t> streams;
};
Before& before() {
    static Before b;
    return b;
}

void putBack() {
    Before& b = before();
    if (!b.kept) return;
    Seats::noOfPlayer = b.players;
    BoardManager::betPoints = b.stake;
    eng::Random::seed(b.seed);
    eng::Random::setStates(b.streams);
    b = {};
}

// The replay's parts over the table: the badge and the way out, the score board's watch-again,
// and the check of the game against its log at settlement.
class PlaybackView final : public eng::Behaviour {
  public:
    PlaybackView(GameLog log, bool closeWhenDone)
        : log_(std::move(log)), closeWhenDone_(closeWhenDone) {}
    eng::Node* again = nullptr;

  protected:
    void start() override {
        eng::Node& scene = node().parent() ? *node().parent() : node();
        if (auto* recorder = scene.getInChildren<GameRecorder>(true))
            settledSub_ = recorder->onSettled.subscribe([this](const GameLog& g) { settled(g); });
    }
    void onDestroy() override {
        // Another replay asked for (watch again) keeps what the first one set aside.
        if (!pending().log) putBack();
    }

  public:
    void leave() {
        if (closeWhenDone_)
            eng::Engine::current().requestQuit();
        else
            SceneController::Load(SceneController::MAINMENU);
    }
    void watchAgain() {
        setPlayback(log_, closeWhenDone_);
        eng::Engine& e = eng::Engine::current();
        e.loadScene(e.sceneName());
    }

  private:
    void settled(const GameLog& replayed) {
        // For whoever compares builds: the replay's own result, in the log's words.
        std::string result = "Replay settled: points";
        for (int p : replayed.points) result += " " + std::to_string(p);
        result += " chips";
        for (std::int64_t c : replayed.chips) result += " " + std::to_string(c);
        eng::Log::write(result);
        if (ScoreBoard* sb = ScoreBoard::instance; sb && sb->nextRound)
            sb->nextRound->setActive(false);
        if (again) again->setActive(true);
        std::string why = gameLogDifference(log_, replayed);
        if (const auto* pilot =
                node().parent() ? node().parent()->getInChildren<ReplayPilot>(true) : nullptr;
            pilot && !pilot->parted().empty())
            why = pilot->parted();
        if (why.empty()) return;
        eng::Log::write("Replay differs from its log: " + why);
        Toast::ShowToast(LocalizationManager::Text("replay.parted"), Toast::POSITION::TOP,
                         Toast::LENGTH::LONG);
    }

    GameLog log_;
    bool closeWhenDone_;
    eng::Subscription settledSub_;
};
}  // namespace

std::optional<GameLog> readGameLogFile(const std::string& path, std::string& error) {
    // One byte past the largest log, so parseGameLog refuses a bigger file in its own words.
    std::optional<std::string> text = eng::readRegularFile(path, kMaxLogBytes + 1, error);
    if (!text) {
        if (error == "no such file") error = "cannot be read";
        return std::nullopt;
    }
    return parseGameLog(*text, error);
}

bool openReplay(const std::string& file) {
    std::string error;
    std::optional<GameLog> log = readGameLogFile(file, error);
    if (!log) {
        eng::Log::write("Replay refused: " + eng::oneLine(file) + ": " + error);
        Toast::ShowToast(LocalizationManager::Text("replay.bad_log"), Toast::POSITION::BOTTOM,
                         Toast::LENGTH::MEDIUM);
        return false;
    }
    setPlayback(std::move(*log), false);
    SceneController::Load(SceneController::GAME);
    return true;
}

void setPlayback(GameLog log, bool closeWhenDone) {
    pending().log = std::move(log);
    pending().closeWhenDone = closeWhenDone;
}

std::optional<GameLog> takePlayback() {
    Pending& p = pending();
    if (!p.log) return std::nullopt;
    std::optional<GameLog> log = std::move(p.log);
    p.log.reset();
    Before& b = before();
    if (!b.kept)
        b = {true, Seats::noOfPlayer, BoardManager::betPoints, eng::Random::currentSeed(),
             eng::Random::states()};
    Seats::noOfPlayer = log->players;
    BoardManager::betPoints = log->stake;
    eng::Random::seed(log->seed);
    if (!log->streams.empty()) eng::Random::setStates(log->streams);
    // A prepared deal is dealt as logged; any other is shuffled from the streams, whatever
    // --hand prepared for the run.
    BoardManager::preparedDeck = dealtDeck(*log);
    return log;
}

void addPlaybackParts(eng::Node& game, GameLog log) {
    using eng::Color;
    using eng::Node;
    Node* managers = game.find("Managers");
    (managers ? managers : &game)->addChild("ReplayPilot")->add<ReplayPilot>(log);

    // Over the table and its hand, under the settings panel (the way out through the back key
    // and its quit confirmation): the watcher's taps move nothing.
    Node* shield = ui::node(&game, "ReplayShield", {640, 360, 0}, {1280, 720});
    ui::picture(shield, nullptr, Color::clear(), true);
    if (Node* settings = game.find("Settings")) shield->setSiblingIndex(settings->siblingIndex());

    Node* root = game.addChild("Replay");
    auto* view = root->add<PlaybackView>(std::move(log), pending().closeWhenDone);
    auto* keep = root->add<ui::Keep>();

    // The badge, right of the table's icons: a red dot, the word, and the speed when it is not
    // 1; the way out beside it.
    const float speed = eng::Engine::hasCurrent() ? eng::Engine::current().speed() : 1.f;
    const bool fast = speed != 1.f;
    const int width = fast ? 214 : 170;
    Node* badge =
        ui::node(root, "Badge", {200.f + width / 2.f, 684, 0}, {static_cast<float>(width), 36});
    ui::picture(badge, ui::panel(width, 36,
                                 {Color::bytes(20, 12, 12, 220), Color::bytes(20, 12, 12, 220), 18,
                                  1.5f, Color::bytes(235, 80, 70, 230)}));
    const float left = -width / 2.f;
    ui::picture(ui::node(badge, "Dot", {left + 22, 0, 0}, {14, 14}),
                ui::disc(14, Color::bytes(235, 64, 52)));
    ui::keyedText(badge, "Text", {left + 92, 0, 0}, {110, 30}, "replay.badge", 18, ui::kCream, true,
                  ui::Room::Fixed);
    if (fast) {
        char s[16];
        std::snprintf(s, sizeof s, "\u00d7%g", static_cast<double>(speed));
        ui::text(badge, "Speed", {left + 176, 0, 0}, {52, 30}, s, 17, ui::kGold, true);
    }

    eng::Button* leave =
        ui::button(root, "Leave", {200.f + width + 74, 684, 0}, UiPiece::ButtonRed,
                   pending().closeWhenDone ? "replay.close" : "replay.menu", 18, {120, 40});
    keep->subs.push_back(leave->onClick.subscribe([view] { view->leave(); }));

    // Where the score board's next-game button is, once the game is settled.
    eng::Button* again =
        ui::button(root, "Again", {940, 94, 0}, UiPiece::ButtonGreen, "replay.again", 22);
    keep->subs.push_back(again->onClick.subscribe([view] { view->watchAgain(); }));
    again->node().setActive(false);
    view->again = &again->node();
}

}  // namespace rummy
