#pragma once
// The real table behind the computer opponents and the dealer's seats.
//
// GameTable is the BotTable (bots/bot_table.h) of the game scene, over the Dealer, Stock,
// Waste, BoardManager, User, MoveObject and the table's sound. BotSeat is the dealer's
// TablePlayer for a computer opponent: it hands dealt cards to the Bot on the same object.
//
// Opponents' cards are shown face down at the table, and face up once the bot has shown its
// hand (or while they lie on, or fly to, the waste pile).
//
// Each bot's move is also made on the match's model (BoardManager::model): its draws as they
// are taken, its discard when its turn ends, or with its declaration when the hand it kept
// counts nothing.
#include <optional>

#include "bots/bot_table.h"
#include "engine/node.h"
#include "table/opponent.h"
#include "table/table_player.h"

namespace rummy {

class Bot;
class BoardManager;

class GameTable : public eng::Behaviour, public BotTable {
  public:
    static GameTable* instance;
    // The screen's root object, named "Canvas": declaration banners fly to its position.
    eng::Node* canvasNode = nullptr;

    eng::Subscription subscribeCardDealt(std::function<void()> handler) override;
    eng::Subscription subscribeJokerSelected(
        std::function<void(const CardValue&)> handler) override;
    eng::Subscription subscribeTurnSeen(std::function<void(const SeenTurn&)> handler) override;
    // Told as each turn ends, to the expert opponents and to the autopilot playing as one.
    eng::Event<const SeenTurn&> onTurnSeen;
    const CardValue* wasteTop() const override;
    bool wasteHolds(const CardValue* cv) const override;
    CardValue* drawFromWaste() override;
    void addToWaste(CardValue* cv) override;
    eng::Node* wastePileTransform() override;
    CardValue* drawFromStock() override;
    eng::Node* stockTransform() override;
    int currentTurn() const override;
    int seats() const override;
    bool isDecalred() const override;
    void setDeclared(int winnerSeat) override;
    void ChangeTurn() override;
    void OnBotDecalredGame() override;
    int betPoints() const override;
    eng::Node* createCard(eng::Node* parent, CardValue* cv) override;
    void dropCard(eng::Node* card) override;
    void showCard(eng::Node* card, const BotCard& state, bool handShown) override;
    eng::Node* createDeclareBanner(eng::Node* parent) override;
    eng::Node* canvas() override { return canvasNode; }
    eng::SpritePtr avatar(int dp) override;
    void Play(Sound sound) override;
    eng::Routine TranslateTo2(eng::NodeRef object, eng::Vec3 endPos, float seconds) override;

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    // Reads the turn that just ended off the piles: the open card it left or took, its throw.
    void turnEnded();
    eng::Subscription turnSub_, jokerSub_;
    const CardValue* top_ = nullptr;  // the open card as the turn began
    int topFace_ = -1;                // its face, read while it lay open
    int stockBefore_ = 0;
    int mover_ = 0;
    // The card the bot on turn has thrown: on the model it goes with the turn's end or with the
    // declaration that follows it.
    std::optional<CardValue> thrown_;
};

// The bot seen from the table: the dealer's TablePlayer and the match's Opponent.
class BotSeat final : public eng::Behaviour, public TablePlayer, public Opponent {
  public:
    explicit BotSeat(Bot* bot) : bot_(bot) {}
    void addCard(CardValue* cardValue) override;
    Bot* bot() const { return bot_; }

    eng::RoutineHandle startTurn() override;
    bool hasDeclared() const override;
    void showHand() override;
    void seatAs(std::string name, int avatar) override;
    int handPoints() const override;
    const std::string& name() const override;
    const eng::Picture* avatar() const override;
    eng::Node* handNode() const override;
    void snapshotHand(SeatSnapshot& seat) const override;
    std::vector<CardValue*> heldCards() const override;

  protected:
    void awake() override;

  private:
    Bot* bot_;
};

// The bot of a seat below the human's, or nullptr.
Bot* botAt(const BoardManager& board, int seat);

}  // namespace rummy
