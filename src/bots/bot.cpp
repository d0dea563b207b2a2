#include "bots/bot.h"

#include <bit>

#include "engine/engine.h"
#include "engine/log.h"

namespace rummy {

namespace {
// The flights and waits of a bot's turn, all in game time.
constexpr float kThinkSeconds = 0.7f;   // before the draw and before the discard
constexpr float kFlightSeconds = 0.3f;  // a card between a pile and the hand
constexpr float kTintSeconds = 0.7f;    // a drawn card shows cyan this long
constexpr float kBannerFlight = 0.8f;
constexpr float kBannerLife = 1.0f;
}  // namespace

Bot::Bot(BotTable& table, int seat) : table_(table) {
    playerID = seat;
    if (level == Level::Expert) mind_ = std::make_unique<ExpertMind>();
}

void Bot::awake() {
    eng::Node& n = node();
    if (!handCard) {
        handCard = n.addChild("HandCard");
        handCard->add<eng::HorizontalLayout>();
    }
    if (!turnStatus) turnStatus = n.addChild("TurnStatus");
    turnStatus->setActive(false);
    if (!pointsText) pointsText = n.addChild("PointsText")->add<eng::Label>();
    pointsText->setEnabled(false);
    if (!playerNameText) playerNameText = n.addChild("PlayerName")->add<eng::Label>();
    if (!playerImage) playerImage = n.addChild("PlayerImage")->add<eng::Picture>();
    groupShelf_ = n.addChild("SpareGroups");
    groupShelf_->setActive(false);
}

void Bot::onEnable() {
    dealtSub_ = table_.subscribeCardDealt([this] { OnCardDealt(); });
    jokerSub_ = table_.subscribeJokerSelected([this](const CardValue& cv) { OnJokerSelected(cv); });
    if (mind_)
        seenSub_ = table_.subscribeTurnSeen([this](const SeenTurn& t) { mind_->memory.saw(t); });
}

void Bot::onDisable() {
    dealtSub_.reset();
    jokerSub_.reset();
    seenSub_.reset();
}

// --- the deal --------------------------------------------------------------------------------

BotCard* Bot::addCard(CardValue* cardValue) {
    BotCard* c = BotHand::addCard(cardValue);
    if (c) makeCardNode(c, handCard);
    syncView();
    return c;
}

void Bot::OnCardDealt() {
    BotHand::OnCardDealt();
    if (mind_) arrangeAsSolved();
    syncView();
}

void Bot::OnJokerSelected(const CardValue& cardValue) {
    BotHand::OnJokerSelected(cardValue);
    if (mind_) {
        // The deal is over and the open card lies turned: what the expert remembers starts.
        mind_->memory.start(table_.seats(), playerID);
        mind_->memory.setWild(cardValue.rank);
        if (const CardValue* top = table_.wasteTop()) mind_->memory.opened(faceOf(*top));
        arrangeAsSolved();
    }
    syncView();
}

// --- the turn --------------------------------------------------------------------------------

eng::Routine Bot::TurnHandler() {
    if (turnStatus) turnStatus->setActive(true);
    canDrawCard = true;
    canDiscardCard = false;
    drewCard_ = false;
    discardStarted_ = false;
    takenFace_ = -1;
    const auto updated = [this] { return isUpdatedCards; };
    co_await eng::until(updated);
    isUpdatedCards = false;
    co_await DrawACard();
    if (drewCard_) {
        co_await eng::until(updated);
        isUpdatedCards = false;
        CalculatePoints();
        if (points != 0) {
            co_await DiscardACard();
            // A discard that could not start sets nothing to wait for.
            if (discardStarted_) co_await eng::until(updated);
            isUpdatedCards = false;
        }
    } else {
        // Neither pile gave a card: no draw, no discard, the turn ends as usual.
        canDrawCard = false;
    }
    if (canDeclare()) OnDeclared();
    rearrange();
    syncView();
    if (turnStatus) turnStatus->setActive(false);
    CalculatePoints();
    syncView();
    ChnageTurn();
}

void Bot::ChnageTurn() {
    canDrawCard = false;
    canDiscardCard = false;
    table_.ChangeTurn();
}

eng::Routine Bot::DrawACard() {
    co_await eng::seconds(kThinkSeconds);
    drewCard_ = false;
    const CardValue* top = table_.wasteTop();
    // If the chosen pile gives nothing, the other one is tried, so the turn never waits for a
    // card that will not come.
    DrawChoice choice = mind_ ? expertDraw(top) : chooseDraw(top, table_.betPoints());
    // Only the next seat can take this bot's throw, and only the seat before throws the open
    // card: one player does both only at a table of two.
    const bool copyFromItsTaker =
        table_.seats() == 2 && lastThrown && !table_.wasteHolds(lastThrown);
    if (isOwnThrowBack(top, copyFromItsTaker)) {
        eng::Log::write("The open card is this bot's own last throw: it draws from the stock");
        choice = DrawChoice::StockPile;
    }
    if (level == Level::Strong && choice == DrawChoice::WastePileAndThrow)
        choice = DrawChoice::WastePile;  // the open joker is kept
    switch (choice) {
        case DrawChoice::WastePile:
            drewCard_ = OnDrawFromWastePile() || OnDrawFromStockPile();
            break;
        case DrawChoice::WastePileAndThrow:
            drewCard_ = DrawFromWastePileAndThrow() || OnDrawFromStockPile();
            break;
        case DrawChoice::StockPile:
            drewCard_ = OnDrawFromStockPile() || OnDrawFromWastePile();
            break;
    }
    if (!drewCard_) eng::Log::write("No card in either pile: the bot passes its turn");
}

bool Bot::OnDrawFromWastePile() {
    if (!canDrawCard) return false;
    CardValue* cv = table_.drawFromWaste();
    if (!cv) return false;
    canDrawCard = false;
    canDiscardCard = true;
    takenFace_ = faceOf(*cv);
    startRoutine(DrawCard(cv, table_.wastePileTransform()));
    return true;
}

bool Bot::DrawFromWastePileAndThrow() {
    if (!canDrawCard) return false;
    CardValue* cv = table_.drawFromWaste();
    if (!cv) return false;
    canDrawCard = false;
    canDiscardCard = true;
    startRoutine(DrawAndThrowCard(cv, table_.wastePileTransform()));
    return true;
}

bool Bot::OnDrawFromStockPile() {
    if (!canDrawCard) return false;
    CardValue* cv = table_.drawFromStock();
    if (!cv) return false;
    canDrawCard = false;
    canDiscardCard = true;
    // A joker thrown straight back is shown flying from the waste pile.
    if (level == Level::Standard && throwsBackFromStock(*cv, table_.betPoints()))
        startRoutine(DrawAndThrowCard(cv, table_.wastePileTransform()));
    else
        startRoutine(DrawCard(cv, table_.stockTransform()));
    return true;
}

BotCard* Bot::startDrawnCard(CardValue* cv, eng::Node* from) {
    clearSelectedCards();
    BotCard* card = createCard(cv);
    if (!card) {
        // No room in the hand (never in play): the card goes back where it came from.
        table_.addToWaste(cv);
        isUpdatedCards = true;
        return nullptr;
    }
    card->buttonEnabled = true;
    makeCardNode(card, from ? from : handCard);
    table_.Play(Sound::CardPull);
    return card;
}

eng::Routine Bot::DrawCard(CardValue* cv, eng::Node* from) {
    BotCard* card = startDrawnCard(cv, from);
    if (!card) co_return;
    const int slot = card->slot;
    const std::uint32_t serial = cardSerial(slot);
    setFlying(card, true);
    co_await showAnimation(cardNode(card), handCard);
    setFlying(card, false);
    BotHand::addCard(card);
    ShowCards();
    if (mind_)
        arrangeAsSolved();
    else
        PutInToGroup(card);
    card->tinted = true;
    syncView();
    co_await eng::seconds(kTintSeconds);
    // The card may have been thrown meanwhile.
    if (cardSlotUsed(slot) && cardSerial(slot) == serial) {
        card->tinted = false;
        shown_[slot] = {};
        if (eng::Node* n = cardNode(card)) table_.showCard(n, *card, declared);
    }
}

eng::Routine Bot::DrawAndThrowCard(CardValue* cv, eng::Node* from) {
    BotCard* card = startDrawnCard(cv, from);
    if (!card) co_return;
    setFlying(card, true);
    co_await showAnimation(cardNode(card), handCard);
    setFlying(card, false);
    keepToThrowBack(card);
    syncView();
}

eng::Routine Bot::showAnimation(eng::NodeRef g, eng::Node* end) {
    if (!g || !end) co_return;
    const eng::Vec3 to = end->position();
    g->setLocalPosition({0, 0, 0});
    if (end == table_.wastePileTransform()) {
        // The card starts from the bot's seat.
        g->setParent(&node());
        g->setLocalPosition({0, 0, 0});
        g->setParent(end, true);
    }
    co_await table_.TranslateTo2(g, to, kFlightSeconds);
    if (end == handCard && g) {
        g->setParent(handCard);
        g->setLocalScale(1.f);
    }
}

eng::Routine Bot::DiscardACard() {
    co_await eng::seconds(kThinkSeconds);
    discardStarted_ = false;
    if (discardCards.empty()) eng::Log::write("<color=red>No More Discardable Cards</color>");
    BotCard* pick = mind_ ? expertThrow() : GetDiscadableCard();
    if (level == Level::Strong && pick && pick->cardValue->isJoker()) {
        // The first rule throws the card just drawn even when it is a joker; the remaining
        // rules are asked instead, and any other card goes before a joker.
        pick = GetDiscadableCard();
        if (pick && pick->cardValue->isJoker())
            for (BotCard* c : cardsObj)
                if (!c->cardValue->isJoker()) {
                    pick = c;
                    break;
                }
    }
    if (pick) addSelectedCards(pick);
    discardStarted_ = OnDiscardCard();
}

bool Bot::OnDiscardCard() {
    if (!canDiscardCard) return false;
    if (selectedCards.size() != 1) {
        eng::Log::write("Multiple Cards Are Selected for Discarding");
        return false;
    }
    canDiscardCard = false;
    startRoutine(discardCard(selectedCards[0]));
    return true;
}

eng::Routine Bot::discardCard(BotCard* g) {
    table_.Play(Sound::CardPut);
    setFlying(g, true);
    co_await showAnimation(cardNode(g), table_.wastePileTransform());
    setFlying(g, false);
    clearSelectedCards();
    table_.addToWaste(g->cardValue);
    lastThrown = g->cardValue;
    removeCard(g);
    syncView();
    rearrange();
    syncView();
}

// --- the show --------------------------------------------------------------------------------

void Bot::OnDeclared() {
    if (table_.isDecalred()) return;
    table_.setDeclared(playerID);
    table_.OnBotDecalredGame();
    declared = true;
    ShowDeclareAnimation();
}

void Bot::DeclaredGame() {
    if (declared) return;
    if (mind_)
        arrangeAsSolved();
    else
        groupJokers();
    // Counted again as shown: a bot that has not played since the deal still holds the points
    // of before the joker was turned, its wild cards counted at their face.
    CalculatePoints();
    declared = true;
    ShowDeclareAnimation();
    syncView();
}

void Bot::ShowDeclareAnimation() {
    eng::Node* banner = table_.createDeclareBanner(&node());
    if (!banner) return;
    eng::Node* root = table_.canvas();
    const eng::Vec3 to = root ? root->position() : eng::Vec3{};
    startRoutine(table_.TranslateTo2(banner->ref(), to, kBannerFlight));
    eng::destroy(banner, kBannerLife);
}

void Bot::updatePlayer(std::string name, int dp) {
    playerName = std::move(name);
    if (playerNameText) playerNameText->setText(playerName);
    if (playerImage) playerImage->sprite = table_.avatar(dp);
}

// --- the screen mirror -----------------------------------------------------------------------

eng::Node* Bot::makeCardNode(BotCard* card, eng::Node* parent) {
    eng::Node* n = table_.createCard(parent, card->cardValue);
    cardNodes_[card->slot] = n;
    cardNodeSerial_[card->slot] = cardSerial(card->slot);
    shown_[card->slot] = {};
    if (n) table_.showCard(n, *card, declared);
    return n;
}

eng::Node* Bot::takeGroupNode() {
    if (groupShelf_ && groupShelf_->childCount() > 0) {
        eng::Node* n = groupShelf_->child(groupShelf_->childCount() - 1);
        // Nothing but the container itself is kept: one that still held objects when it left
        // is not used again.
        if (n->childCount() == 0 && !n->pendingDestroy()) {
            n->setLocalPosition({0, 0, 0});  // where a new one starts, until the row lays it out
            n->setParent(handCard);
            n->setActive(true);
            return n;
        }
        eng::destroy(n);
    }
    eng::Node* n = handCard->addChild("Group");
    n->add<eng::Picture>();  // the stripe
    n->add<eng::HorizontalLayout>();
    return n;
}

void Bot::setFlying(const BotCard* c, bool on) {
    const std::uint32_t bit = 1u << c->slot;
    flying_ = on ? (flying_ | bit) : (flying_ & ~bit);
    shown_[c->slot] = {};
}

eng::Node* Bot::cardNode(const BotCard* c) const {
    if (!c || c->slot < 0) return nullptr;
    if (cardNodeSerial_[c->slot] != cardSerial(c->slot)) return nullptr;
    return cardNodes_[c->slot].get();
}

eng::Node* Bot::groupNode(const BotCardGroup* g) const {
    if (!g || !g->alive()) return nullptr;
    const int slot = groupSlotOf(g);
    if (groupNodeSerial_[slot] != g->serial()) return nullptr;
    return groupNodes_[slot].get();
}

void Bot::syncView() {
    if (!handCard) return;
    // Group containers: one per live group, in display order. Only slots with a live group
    // or a container have anything to do.
    for (std::uint32_t todo = aliveGroupSlots() | nodeSlots_; todo; todo &= todo - 1) {
        const int slot = std::countr_zero(todo);
        const BotCardGroup& g = groupSlot(slot);
        if (groupNodes_[slot] && !g.alive()) {
            // Out at the end of the frame as if destroyed; its cards move on below.
            eng::Engine::current().park(groupNodes_[slot].get(), groupShelf_);
            groupNodes_[slot] = {};
        }
        // A slot that now holds another group keeps its object; the cards move below.
        if (groupNodes_[slot]) groupNodeSerial_[slot] = g.serial();
        if (g.alive() && !groupNodes_[slot]) {
            eng::Node* n = takeGroupNode();
            groupNodes_[slot] = n;
            groupStripes_[slot] = n->get<eng::Picture>();
            groupNodeSerial_[slot] = g.serial();
            nodeSlots_ |= 1u << slot;
        }
        if (groupNodes_[slot]) {
            const Rgba s = g.stripe;
            groupStripes_[slot]->color = eng::Color::bytes(s.r, s.g, s.b, s.a);
        } else {
            nodeSlots_ &= ~(1u << slot);
        }
    }
    // Objects already in their place are left alone (finding a place costs a search).
    auto place = [](eng::Node* n, int i) {
        if (n->parent()->child(static_cast<size_t>(i)) != n) n->setSiblingIndex(i);
    };
    for (int i = 0; i < displayOrder.size(); ++i)
        if (eng::Node* n = groupNode(displayOrder[i])) place(n, i);

    // Cards: destroyed cards go; the others sit in their group at their display position.
    for (int slot = 0; slot < kCardStore; ++slot) {
        if (!cardNodes_[slot]) continue;
        if (!cardSlotUsed(slot) || cardNodeSerial_[slot] != cardSerial(slot)) {
            table_.dropCard(cardNodes_[slot].get());
            cardNodes_[slot] = {};
        }
    }
    for (const BotCard* c : cardsObj) {
        eng::Node* n = cardNode(c);
        if (!n || isFlying(c->slot)) continue;
        eng::Node* parent = handCard;
        if (eng::Node* gn = groupNode(c->groupParent)) parent = gn;
        if (n->parent() != parent) n->setParent(parent);
        const Shown now{n, c->raised, c->tinted, declared,
                        c->cardValue && c->cardValue->isWildJoker()};
        if (shown_[c->slot] == now) continue;
        table_.showCard(n, *c, declared);
        shown_[c->slot] = now;
    }
    for (const BotCardGroup* g : displayOrder) {
        eng::Node* gn = groupNode(g);
        if (!gn) continue;
        for (int pos = 0; pos < g->GetCardsCount(); ++pos)
            for (const BotCard* c : g->group)
                if (c->displayPos == pos)
                    if (eng::Node* n = cardNode(c); n && n->parent() == gn) place(n, pos);
    }
    if (pointsText) pointsText->setText(std::to_string(points));
}

}  // namespace rummy
