/*
 * Plays the table's part with plain lists and a seat counter. Cards move by pointer from the lists
 * the caller fills: a draw takes the back of the waste or the front of the stock, and a throw goes
 * on the back of the waste. Successful draws and all throws are logged with the game time, so a
 * caller can check afterwards what a bot did and when.
 */
#include "bots/scripted_table.h"

#include <algorithm>

#include "bots/bot_card.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "rules/notation.h"
#include "rules/seats.h"

namespace rummy {

ScriptedTable::ScriptedTable(eng::Node& root) {
    canvasNode_ = root.addChild("Canvas");
    canvasNode_->setLocalPosition({640, 360, 0});
    wasteNode_ = root.addChild("Waste");
    wasteNode_->setLocalPosition({700, 400, 0});
    stockNode_ = root.addChild("Stock");
    stockNode_->setLocalPosition({560, 400, 0});
}

eng::Subscription ScriptedTable::subscribeCardDealt(std::function<void()> handler) {
    return cardDealt_.subscribe(std::move(handler));
}

eng::Subscription ScriptedTable::subscribeJokerSelected(
    std::function<void(const CardValue&)> handler) {
    return jokerSelected_.subscribe(std::move(handler));
}

const CardValue* ScriptedTable::wasteTop() const {
    return waste.empty() ? nullptr : waste.back();
}

// Compares pointers, so a twin with the same suit and rank does not count.
bool ScriptedTable::wasteHolds(const CardValue* cv) const {
    return std::find(waste.begin(), waste.end(), cv) != waste.end();
}

CardValue* ScriptedTable::drawFromWaste() {
    // An empty pile returns before the log entry, so draws holds no null cards.
    if (waste.empty()) {
        eng::Log::write("No More Cards");
        return nullptr;
    }
    CardValue* cv = waste.back();
    waste.pop_back();
    draws.push_back({Pile::Waste, cv, eng::Time::time()});
    return cv;
}

void ScriptedTable::addToWaste(CardValue* cv) {
    waste.push_back(cv);
    throws.push_back({cv, eng::Time::time()});
}

CardValue* ScriptedTable::drawFromStock() {
    if (stock.empty()) {
        eng::Log::write("No More Cards");
        return nullptr;
    }
    CardValue* cv = stock.front();
    stock.pop_front();
    draws.push_back({Pile::Stock, cv, eng::Time::time()});
    return cv;
}

void ScriptedTable::setDeclared(int winnerSeat) {
    declaredFlag = true;
    winner = winnerSeat;
}

void ScriptedTable::ChangeTurn() {
    turn = MathUtil::getNextPlayerId(turn, players);
    // Seats count from 1 here, so a result of 0 is turned into the last seat: with four players it
    // becomes 4.
    if (turn == 0) turn = players;
}

eng::Node* ScriptedTable::createCard(eng::Node* parent, CardValue* cv) {
    eng::Node* n = parent->addChild(cardText(*cv));
    n->setSize({60, 90});
    // showCard looks this child up by name, so the two names must agree.
    n->addChild("Image")->add<eng::Picture>();
    return n;
}

void ScriptedTable::showCard(eng::Node* card, const BotCard& state, bool) {
    eng::Node* image = card->find("Image");
    if (!image) return;
    // The offset is absolute, so showing a raised card twice still lifts it by 40. Moving the
    // child leaves the card's own position free for flights.
    image->setLocalPosition({0, state.raised ? 40.f : 0.f, 0});
    if (auto* p = image->get<eng::Picture>())
        p->color = state.tinted ? eng::Color(0, 1, 1, 1) : eng::Color::white();
}

eng::Node* ScriptedTable::createDeclareBanner(eng::Node* parent) {
    eng::Node* n = parent->addChild("DeclareBanner");
    banners.push_back(n);
    return n;
}

eng::Routine ScriptedTable::TranslateTo2(eng::NodeRef object, eng::Vec3 endPos, float seconds) {
    co_await eng::seconds(seconds);
    // The object stays where it is during the wait and then jumps to endPos. The reference is
    // tested only now, because the object may have gone in the meantime.
    if (object) object->setPosition(endPos);
}

}  // namespace rummy
