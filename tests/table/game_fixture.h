#pragma once
// The real "Game" scene in a headless engine stepped with a fixed frame time, with the player's
// hand chosen, the preferences in memory and the table's sounds recorded with the real time at
// which they played. Taps and drags go through the engine's pointer input, as a finger's would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/frame_time.h"
#include "app/autopilot.h"
#include "app/game_scene.h"
#include "app/game_table.h"
#include "app/prepared_deal.h"
#include "bots/bot.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "progress/menu_behavior.h"
#include "rules/notation.h"
#include "rules/seats.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/card_group.h"
#include "table/dealer.h"
#include "table/score_board.h"
#include "table/table_sound.h"
#include "table/user.h"

namespace rummy::gametest {

using testsupport::kDt;

struct PlayedSound {
    Sound sound;
    double realTime;
};

class GameTest : public ::testing::Test {
  protected:
    void TearDown() override {
        engine_.reset();
        TableSound::player = nullptr;
        BoardManager::preparedDeck.reset();
        Seats::noOfPlayer = 2;
        BoardManager::betPoints = 10;
        Autopilot::enabled = false;
        // A table left with too few coins asks the next menu for its notice; no later test's
        // menu should open under it.
        MenuBehavior::noticeOnStart = false;
        eng::Log::setEnabled(true);
        eng::Prefs::useInMemory();
    }

    // Opens the table: `players` seats at `stake`, the player dealt `hand` (notation; empty for
    // a shuffled deal), `coins` in the purse.
    void open(int players, int stake, const std::string& hand = "", long long coins = 10000,
              bool autopilot = false, std::uint64_t seed = 7) {
        engine_.reset();  // one engine at a time: the newest alive is the current one
        BoardManager::preparedDeck.reset();
        eng::Prefs::useInMemory();
        eng::Log::setEnabled(false);
        eng::Prefs::global().setInt(PrefKeys::isFirstGameLaunch, 1);
        UserPrefs::Coins = coins;
        UserPrefs::UserName = "Tester";
        if (!language.empty()) UserPrefs::Language = language;
        Seats::noOfPlayer = players;
        BoardManager::betPoints = stake;
        Autopilot::enabled = autopilot;
        eng::Random::seed(seed);
        if (afterSeed) afterSeed();
        TableSound::player = [this](Sound s) {
            sounds.push_back({s, eng::Time::realtimeSinceStartup()});
        };
        if (!hand.empty()) {
            std::vector<CardValue> cards;
            CardPool pool;
            for (CardValue* v : pool.parse(hand)) cards.push_back(*v);
            std::string error;
            auto deck = dealWithHand(cards, players, error);
            ASSERT_TRUE(deck) << error;
            BoardManager::preparedDeck = std::move(*deck);
        }
        engine_ = std::make_unique<eng::Engine>();
        engine_->registerScene("Game", buildGameScene);
        engine_->loadSceneNow("Game");
        step();
    }

    // Runs right after the seed is set, before the table is built.
    std::function<void()> afterSeed;

    eng::Engine& e() { return *engine_; }
    BoardManager& board() { return *BoardManager::instance; }
    User& user() { return *User::instance; }
    Bot* bot(int seat) { return botAt(board(), seat); }
    eng::Node* find(const std::string& path) { return e().findPath(path); }
    bool shown(const std::string& path) {
        eng::Node* n = find(path);
        return n && n->activeInHierarchy();
    }
    bool shown(const eng::Button* b) { return b && b->node().activeInHierarchy(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) e().step(kDt);
    }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) e().step(kDt);
    }
    template <class Pred>
    bool runUntil(Pred done, float seconds = 60) {
        for (float t = 0; t < seconds; t += kDt) {
            if (done()) return true;
            e().step(kDt);
        }
        return done();
    }
    // The player's turn has begun, the hand is sorted and the joker turned.
    void untilMyTurn() {
        ASSERT_TRUE(runUntil([&] {
            return user().canDrawCard && user().looseCards().empty() &&
                   Dealer::instance->joker->node().activeSelf();
        }));
        run(0.2f);
    }

    // --- the hand
    Card* card(const std::string& text) {
        for (Card* c : user().cardsObj)
            if (cardText(CardValue(c->cardValue->suit, c->cardValue->rank)) == text ||
                (c->cardValue->suit == kJokerSuit && text == "JK"))
                return c;
        return nullptr;
    }
    // The cards of the group holding `text`, as notation in display order ("" when loose).
    std::string groupOf(const std::string& text) {
        Card* c = card(text);
        CardGroup* g = c ? c->group() : nullptr;
        return g ? groupText(*g) : "";
    }
    static std::string groupText(const CardGroup& g) {
        std::string s;
        for (auto& child : g.cardHolder->children()) {
            Card* c = child->get<Card>();
            if (!c || child->pendingDestroy()) continue;
            if (!s.empty()) s += ' ';
            s += c->cardValue->suit == kJokerSuit
                     ? "JK"
                     : cardText(CardValue(c->cardValue->suit, c->cardValue->rank));
        }
        return s;
    }
    std::vector<std::string> groups() {
        std::vector<std::string> out;
        for (auto& child : user().handCard->children())
            if (auto* g = child->get<CardGroup>(); g && !child->pendingDestroy())
                out.push_back(groupText(*g));
        return out;
    }

    // --- the finger
    static eng::Vec2 at(eng::Node* n) {
        const eng::Vec3 p = n->position();
        return {p.x, p.y};
    }
    // Where a tap lands on this card and not on its neighbour.
    static eng::Vec2 tapPoint(Card* c) { return at(c->node().find("tap")); }
    void tap(eng::Vec2 p) {
        e().input().pointerDown(p);
        e().input().pointerUp(p);
        step();
    }
    void tap(Card* c) { tap(tapPoint(c)); }
    void press(eng::Button* b) { tap(at(&b->node())); }
    // Presses on `from`, moves in steps to `to` and lets go; `during` runs mid-way.
    template <class F>
    void drag(eng::Vec2 from, eng::Vec2 to, F during) {
        e().input().pointerDown(from);
        step();
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i) {
            e().input().pointerMove(from + (to - from) * (static_cast<float>(i) / kSteps));
            step();
            if (i == kSteps / 2) during();
        }
        e().input().pointerUp(to);
        step();
    }
    void drag(eng::Vec2 from, eng::Vec2 to) {
        drag(from, to, [] {});
    }

    int played(Sound s) const {
        int n = 0;
        for (const auto& p : sounds) n += p.sound == s;
        return n;
    }

    std::vector<PlayedSound> sounds;
    std::string language;  // stored before the table is built; empty: never chosen

  private:
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace rummy::gametest
