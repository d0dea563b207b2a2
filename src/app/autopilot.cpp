#include "app/autopilot.h"

#include <algorithm>
#include <array>
#include <span>

#include "app/game_table.h"
#include "bots/bot_hand.h"
#include "engine/random.h"
#include "rules/best_arrangement.h"
#include "engine/log.h"
#include "engine/script.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/card_group.h"
#include "table/dealer.h"
#include "table/user.h"

namespace rummy {

using eng::Routine;

namespace {
bool shown(const eng::Button* b) {
    return b && b->node().activeInHierarchy();
}

// The open card as the table's model holds it (the screen's pile follows the same moves); the
// screen's own before the model is dealt.
const CardValue* openCardNow() {
    if (const BoardManager* b = BoardManager::instance; b && b->modelDealt()) return b->model().openCard();
    return Waste::instance ? Waste::instance->getCardValue() : nullptr;
}

// The bots' passes write their reasoning to the log; the shadow's would only repeat it.
struct QuietLog {
    bool was = eng::Log::enabled();
    QuietLog() { eng::Log::setEnabled(false); }
    ~QuietLog() { eng::Log::setEnabled(was); }
};
}  // namespace

void Autopilot::start() {
    if (expert) {
        mind_ = std::make_unique<ExpertMind>();
        if (GameTable* t = GameTable::instance)
            seenSub_ = t->onTurnSeen.subscribe([this](const SeenTurn& s) { mind_->memory.saw(s); });
        jokerSub_ = Dealer::OnJokerSelected.subscribe([this](const CardValue& cv) {
            const int seats = BoardManager::instance ? BoardManager::instance->seats() : 2;
            const int self = User::instance ? User::instance->playerID : seats;
            mind_->memory.start(seats, self);
            mind_->memory.setWild(cv.rank);
            if (Waste::instance)
                if (const CardValue* top = Waste::instance->getCardValue())
                    mind_->memory.opened(faceOf(*top));
        });
    }
    startRoutine(play());
}

void Autopilot::onDestroy() {
    seenSub_.reset();
    jokerSub_.reset();
}

std::vector<int> Autopilot::facesOf(const User& user) const {
    std::vector<int> out;
    for (const Card* c : user.cardsObj) out.push_back(faceOf(*c->cardValue));
    return out;
}

std::unique_ptr<BotHand> Autopilot::solvedShadowOf(User& user) {
    QuietLog quiet;
    auto h = std::make_unique<BotHand>();
    h->playerID = user.playerID;
    for (Card* c : user.cardsObj) h->addCard(c->cardValue);
    groupAsSolved(*h);
    return h;
}

bool Autopilot::press(eng::Button* button) {
    if (!button) return false;
    if (!shown(button)) {
        ++hiddenPresses;
        return false;
    }
    button->click();
    return true;
}

std::unique_ptr<BotHand> Autopilot::shadowOf(User& user, CardValue* drawn) {
    QuietLog quiet;
    std::array<CardValue*, BotHand::kCardStore> dealt{};
    size_t n = 0;
    dealtNow_.clear();
    for (Card* c : user.cardsObj)
        if (c->cardValue != drawn && n < dealt.size()) {
            CardValue* v = dealt[n++] = c->cardValue;
            dealtNow_.push_back({v, v->suit, v->rank, v->isJoker()});
        }
    const int turn = BoardManager::instance ? BoardManager::instance->currentTurn : 0;
    std::unique_ptr<BotHand> before = std::move(beforeDraw_);
    if (drawn && before && before->playerID == user.playerID && turn == beforeTurn_ &&
        dealtNow_ == beforeDealt_) {
        // Arranging the same cards again would end where the shadow before the draw is.
        before->takeDrawnCard(drawn);
        before->CalculatePoints();
        return before;
    }
    if (!drawn) {
        beforeDealt_ = dealtNow_;
        beforeTurn_ = turn;
    }
    return BotHand::arranged(std::span(dealt.data(), n), drawn, user.playerID, turn);
}

void Autopilot::mirror(User& user, BotHand& shadow) {
    std::vector<Card*>& cards = mirrored_;  // one list for every group, not one each
    for (BotCardGroup* g : shadow.displayOrder) {
        cards.clear();
        for (BotCard* bc : g->group)
            if (Card* c = user.cardOf(bc->cardValue)) cards.push_back(c);
        if (cards.empty()) continue;
        // A group that already holds exactly these cards stays as it is.
        CardGroup* home = cards.front()->group();
        const bool same =
            home && home->GetCardsCount() == static_cast<int>(cards.size()) &&
            std::all_of(cards.begin(), cards.end(), [home](Card* c) { return c->group() == home; });
        if (same) continue;
        user.removeAllSelectedCards();
        for (Card* c : cards) c->OnClick();
        // With one card selected the group button is not offered; the handler still groups.
        if (cards.size() >= 2)
            press(user.GroupCardButton);
        else
            user.OnGroupCards();
        ++regroups;
    }
}

bool playerMayAct() {
    const User* u = User::instance;
    const BoardManager* b = BoardManager::instance;
    if (!u || !b || u->declared) return false;
    if (b->isDecalred) return true;
    if (b->currentTurn != u->playerID) return false;
    return u->canDrawCard || u->canDiscardCard;
}

bool handSettled() {
    const User* u = User::instance;
    const Dealer* d = Dealer::instance;
    const bool jokerTurned = !d || !d->joker || d->joker->node().activeSelf();
    return u && !u->busy() && !u->revealing() && u->looseCards().empty() && jokerTurned;
}

Routine Autopilot::play() {
    // Each pass looks at the table afresh, so a step that came to nothing is decided again.
    for (;;) {
        const auto ready = [] { return playerMayAct() && handSettled(); };
        co_await eng::until(ready);
        co_await eng::seconds(thinkSeconds);
        if (!playerMayAct() || !handSettled()) continue;
        User& user = *User::instance;

        // Another player declared: the best arrangement of these cards, then the show.
        if (BoardManager::instance->isDecalred) {
            mirror(user, mind_ ? *solvedShadowOf(user) : *shadowOf(user, nullptr));
            if (press(user.declareButton)) ++declarations;
            continue;
        }

        if (user.canDrawCard) {
            // A hand complete before the draw is declared.
            auto before = mind_ ? solvedShadowOf(user) : shadowOf(user, nullptr);
            mirror(user, *before);
            if (shown(user.declareButton) && press(user.declareButton)) {
                ++declarations;
                continue;
            }
            // The draw as a bot would choose it. Where a bot takes an open joker only to throw
            // it back, the player keeps it: bots alone would pass a printed joker round the
            // table for ever. A pile that gives nothing sends it to the other.
            const CardValue* top = openCardNow();
            bool fromWaste =
                top && before->chooseDraw(top, BoardManager::betPoints) != DrawChoice::StockPile;
            if (mind_) {
                CardMemory& m = mind_->memory;
                if (top && (m.pile().empty() || m.pile().back() != faceOf(*top))) m.opened(faceOf(*top));
                const std::vector<int> faces = facesOf(user);
                fromWaste = top && mind_->takeOpen(faces, eng::Random::expert());
                taken_ = fromWaste ? faceOf(*top) : -1;
            }
            press(fromWaste ? user.faceupCardButton : user.newCardButton);
            if (user.canDrawCard) press(fromWaste ? user.newCardButton : user.faceupCardButton);
            if (!user.canDrawCard) {
                ++draws;
                if (!mind_) beforeDraw_ = std::move(before);  // where the shadow with the drawn card starts
            } else {
                co_await eng::nextFrame();  // neither pile gave a card; look again
            }
            continue;
        }

        // After the draw: arrange as a bot would place the drawn card, declare when the hand
        // allows it, otherwise throw the card a bot would throw.
        Card* drawn = user.drawnCard();
        auto after = mind_ ? solvedShadowOf(user) : shadowOf(user, drawn ? drawn->cardValue : nullptr);
        mirror(user, *after);
        if (shown(user.declareButton) && press(user.declareButton)) {
            ++declarations;
            continue;
        }
        CardValue* discard = drawn ? drawn->cardValue : nullptr;
        if (mind_) {
            const std::vector<int> faces = facesOf(user);
            const int i = mind_->throwIndex(faces, taken_, eng::Random::expert());
            if (i >= 0 && i < static_cast<int>(user.cardsObj.size()))
                discard = user.cardsObj[static_cast<size_t>(i)]->cardValue;
        } else {
            QuietLog quiet;
            BotCard* pick = after->GetDiscadableCard();
            // The bots' first rule throws the card just drawn when it is still selected, even a
            // joker; the player keeps jokers and asks the remaining rules instead.
            if (pick && pick->cardValue->isJoker()) pick = after->GetDiscadableCard();
            if (pick && pick->cardValue->isJoker())
                for (BotCard* c : after->cardsObj)
                    if (!c->cardValue->isJoker()) {
                        pick = c;
                        break;
                    }
            if (pick && user.cardOf(pick->cardValue)) discard = pick->cardValue;
        }
        after.reset();
        co_await eng::seconds(thinkSeconds);
        if (!playerMayAct() || !User::instance->canDiscardCard) continue;
        User& u = *User::instance;
        Card* card = u.cardOf(discard);
        if (!card) card = u.drawnCard();
        if (!card && !u.cardsObj.empty()) card = u.cardsObj.back();
        if (!card) continue;
        u.removeAllSelectedCards();
        card->OnClick();
        if (press(u.discardCardButton)) {
            ++discards;
            const auto thrown = [] {
                const User* p = User::instance;
                return !p || p->isPlayed || !p->canDiscardCard;
            };
            co_await eng::until(thrown);
        }
    }
}

}  // namespace rummy
