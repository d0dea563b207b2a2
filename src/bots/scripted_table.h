#pragma once
// A table of scripted piles for tests and rummy-tool: the waste pile and the stock are plain
// lists the caller fills, the match is a seat counter, sounds, draws and discards are recorded
// with the game time at which they happened, and card flights are plain game-time waits.
#include <deque>
#include <vector>

#include "bots/bot_table.h"

namespace rummy {

class ScriptedTable : public BotTable {
  public:
    // Makes the pile objects ("Waste", "Stock") and the screen root ("Canvas") under `root`.
    explicit ScriptedTable(eng::Node& root);

    // The piles: the waste pile's last entry is its open card, the stock's first its next card.
    std::vector<CardValue*> waste;
    std::deque<CardValue*> stock;

    // The match.
    int players = 2;
    int turn = 0;
    bool declaredFlag = false;
    int winner = 0;
    int stake = 10;
    int humanTold = 0;  // OnBotDecalredGame calls

    enum class Pile { Waste, Stock };
    struct Draw {
        Pile pile;
        CardValue* card;
        double time;
    };
    struct Throw {
        CardValue* card;
        double time;
    };
    std::vector<Draw> draws;
    std::vector<Throw> throws;
    std::vector<Sound> sounds;
    std::vector<eng::NodeRef> banners;

    // Raise the dealer's events.
    void dealComplete() { cardDealt_.raise(); }
    void announceJoker(const CardValue& cv) { jokerSelected_.raise(cv); }

    // BotTable
    eng::Subscription subscribeCardDealt(std::function<void()> handler) override;
    eng::Subscription subscribeJokerSelected(
        std::function<void(const CardValue&)> handler) override;
    const CardValue* wasteTop() const override;
    bool wasteHolds(const CardValue* cv) const override;
    CardValue* drawFromWaste() override;
    void addToWaste(CardValue* cv) override;
    eng::Node* wastePileTransform() override { return wasteNode_; }
    CardValue* drawFromStock() override;
    eng::Node* stockTransform() override { return stockNode_; }
    int currentTurn() const override { return turn; }
    int seats() const override { return players; }
    bool isDecalred() const override { return declaredFlag; }
    void setDeclared(int winnerSeat) override;
    void ChangeTurn() override;
    void OnBotDecalredGame() override { ++humanTold; }
    int betPoints() const override { return stake; }
    eng::Node* createCard(eng::Node* parent, CardValue* cv) override;
    void showCard(eng::Node* card, const BotCard& state, bool handShown) override;
    eng::Node* createDeclareBanner(eng::Node* parent) override;
    eng::Node* canvas() override { return canvasNode_; }
    eng::SpritePtr avatar(int dp) override { return nullptr; }
    void Play(Sound sound) override { sounds.push_back(sound); }
    eng::Routine TranslateTo2(eng::NodeRef object, eng::Vec3 endPos, float seconds) override;

  private:
    eng::Event<> cardDealt_;
    eng::Event<const CardValue&> jokerSelected_;
    eng::Node* wasteNode_;
    eng::Node* stockNode_;
    eng::Node* canvasNode_;
};

}  // namespace rummy
