#include "app/autopilot.h"

#include <algorithm>

#include "bots/bot_hand.h"
#include "cards/board_manager.h"
#include "cards/card.h"
#include "cards/card_group.h"
#include "cards/dealer.h"
#include "cards/user.h"
#include "engine/log.h"
#include "engine/script.h"

namespace rummy {

using eng::Routine;

namespace {
bool shown(const eng::Button* b) {
    return b && b->node().activeInHierarchy();
}

// The bots' passes write their reasoning to the log; the shadow's would only repeat it.
struct QuietLog {
    bool was = eng::Log::enabled();
    QuietLog() { eng::Log::setEnabled(false); }
    ~QuietLog() { eng::Log::setEnabled(was); }
};
}  // namespace

void Autopilot::start() {
    startRoutine(play());
}

void Autopilot::press(eng::Button* button) {
    if (!button) return;
    if (!shown(button)) ++hiddenPresses;
    button->click();
}

std::unique_ptr<BotHand> Autopilot::shadowOf(User& user, CardValue* drawn) const {
    QuietLog quiet;
    auto hand = std::make_unique<BotHand>();
    hand->playerID = user.playerID;
    hand->currentTurn = BoardManager::instance ? BoardManager::instance->currentTurn : 0;
    for (Card* c : user.cardsObj)
        if (c->cardValue != drawn) hand->addCard(c->cardValue);
    hand->OnCardDealt();
    if (drawn) {
        if (BotCard* card = hand->createCard(drawn)) {
            hand->addCard(card);
            hand->ShowCards();
            hand->canDrawCard = false;
            hand->canDiscardCard = true;
            hand->PutInToGroup(card);
        }
    }
    hand->CalculatePoints();
    return hand;
}

void Autopilot::mirror(User& user, BotHand& shadow) {
    for (BotCardGroup* g : shadow.displayOrder) {
        std::vector<Card*> cards;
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

Routine Autopilot::play() {
    for (;;) {
        const auto myMove = [] {
            User* u = User::instance;
            BoardManager* b = BoardManager::instance;
            if (!u || !b || u->declared) return false;
            if (b->isDecalred) return true;  // someone else declared: show the hand
            return u->canDrawCard && b->currentTurn == u->playerID;
        };
        co_await eng::until(myMove);
        // The dealt hand is revealed and sorted, the joker turned, no card is flying.
        const auto settled = [] {
            User* u = User::instance;
            const Dealer* d = Dealer::instance;
            const bool jokerTurned = !d || !d->joker || d->joker->node().activeSelf();
            return u && !u->busy() && u->looseCards().empty() && jokerTurned;
        };
        co_await eng::until(settled);
        co_await eng::seconds(thinkSeconds);
        User* user = User::instance;
        BoardManager* board = BoardManager::instance;
        if (!user || !board) co_return;

        // Another player declared: the best arrangement of these 13 cards, then the show.
        if (board->isDecalred) {
            mirror(*user, *shadowOf(*user, nullptr));
            co_await eng::seconds(thinkSeconds);
            if ((user = User::instance)) {
                press(user->declareButton);
                ++declarations;
            }
            continue;
        }

        // Before the draw: a hand that is complete already is declared.
        auto before = shadowOf(*user, nullptr);
        mirror(*user, *before);
        if (shown(user->declareButton)) {
            co_await eng::seconds(thinkSeconds);
            if ((user = User::instance)) {
                press(user->declareButton);
                ++declarations;
            }
            continue;
        }

        // The draw, as a bot would choose it; a pile that gives nothing sends it to the other.
        const CardValue* top = Waste::instance ? Waste::instance->getCardValue() : nullptr;
        // Where a bot takes an open joker only to throw it back, the player keeps it: bots
        // alone would pass a printed joker round the table for ever.
        const DrawChoice choice = before->chooseDraw(top, BoardManager::betPoints);
        before.reset();
        const bool fromWaste = choice != DrawChoice::StockPile && top;
        press(fromWaste ? user->faceupCardButton : user->newCardButton);
        if (user->canDrawCard) press(fromWaste ? user->newCardButton : user->faceupCardButton);
        if (user->canDrawCard) {
            // Neither pile gave a card; look again next frame.
            co_await eng::nextFrame();
            continue;
        }
        ++draws;
        const auto landed = [] {
            User* u = User::instance;
            return !u || (!u->busy() && u->drawnCard());
        };
        co_await eng::until(landed);
        co_await eng::seconds(thinkSeconds);
        if (!(user = User::instance)) co_return;
        Card* drawn = user->drawnCard();
        if (!drawn) continue;

        CardValue* discard = drawn->cardValue;
        {
            auto after = shadowOf(*user, drawn->cardValue);
            mirror(*user, *after);
            if (shown(user->declareButton)) {
                co_await eng::seconds(thinkSeconds);
                if ((user = User::instance)) {
                    press(user->declareButton);
                    ++declarations;
                }
                continue;
            }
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
            if (pick && user->cardOf(pick->cardValue)) discard = pick->cardValue;
        }
        co_await eng::seconds(thinkSeconds);
        if (!(user = User::instance)) co_return;
        Card* card = user->cardOf(discard);
        if (!card) card = user->drawnCard();
        if (!card) card = user->cardsObj.empty() ? nullptr : user->cardsObj.back();
        if (!card) continue;
        user->removeAllSelectedCards();
        card->OnClick();
        press(user->discardCardButton);
        ++discards;
        const auto turnOver = [] {
            User* u = User::instance;
            return !u || u->isPlayed;
        };
        co_await eng::until(turnOver);
    }
}

}  // namespace rummy
