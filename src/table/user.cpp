/*
 * Runs the human player's hand from the deal to the declaration. Button presses and dealer events
 * change the card, group and selection lists, after which the points are counted again and the row
 * is refitted. Draws and discards change the board's model first and then fly as routines, so the
 * model is ahead of the screen while a card is in the air. TurnHandler opens a turn and waits for
 * isPlayed, which a finished discard, a declaration or a dropped hand sets. Flags for drawing,
 * discarding and cards in flight decide which presses are accepted in between.
 */
#include "table/user.h"

#include <algorithm>
#include <charconv>
#include <typeinfo>

#include "art/table_sprites.h"
#include "art/ui_shapes.h"
#include "engine/engine.h"
#include "motion/move_object.h"
#include "rules/match_rules.h"
#include "rules/notation.h"
#include "services/localization_manager.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "table/card_drag.h"
#include "table/dealer.h"
#include "table/hand_row.h"
#include "table/table_sound.h"
#include "ui/meld_colours.h"

namespace rummy {

using eng::Node;
using eng::NodeRef;
using eng::Routine;
using eng::Vec3;

User* User::instance = nullptr;

namespace {
eng::Color colourOf(const Rgba& c) {
    return eng::Color::bytes(c.r, c.g, c.b, c.a);
}

// A move of MoveObject, or the object put in place at once when the scene has none.
Routine flight(NodeRef card, Vec3 to, float seconds) {
    if (MoveObject* mo = MoveObject::instance)
        return mo->TranslateTo2(card, to, seconds, MoveObject::MoveType::Time);
    if (card) card->setPosition(to);
    return {};
}

// A point on the part of the card a fanned neighbour leaves uncovered, where a tap lands on
// this card and not the next.
void addTapPoint(Card* card) {
    Node* tap = card->node().addChild("tap");
    // Measured from the card's middle: half a width left is the card's edge, and half a step back
    // to the right is the centre of the strip that stays uncovered. The size leaves 2 units free
    // on either side of that strip.
    tap->setLocalPosition({-Card::kWidth / 2 + CardGroup::kCardStep / 2, 0, 0});
    tap->setSize({CardGroup::kCardStep - 4, Card::kHeight - 20});
}

void rebuild(Node* n) {
    if (n)
        if (auto* layout = n->get<eng::HorizontalLayout>()) layout->rebuild();
}
}  // namespace

// --- lifecycle -----------------------------------------------------------------------------

void User::awake() {
    // When the claim is refused nothing below runs, so a second hand does not take over
    // HandOwner::human.
    if (!eng::SingleInstance<User>::claim(this)) return;
    HandOwner::human = this;
    // The shelf is inactive, so spare groups parked under it are neither drawn nor tapped until
    // takeGroup brings one back.
    groupShelf_ = node().addChild("SpareGroups");
    groupShelf_->setActive(false);
    const char* keys[3] = {"meld.pure_sequence", "meld.sequence", "meld.set"};
    for (int i = 0; i < 3; ++i) verdictWords_[i] = LocalizationManager::Text(keys[i]);
    const std::string invalid = LocalizationManager::Text("meld.invalid");
    // Cuts the text around its placeholder so the points can be set between the halves without
    // formatting each time: "x {0} y" gives "x " and " y", the 3 being the length of "{0}".
    // Without a placeholder the whole text goes in the first half.
    const size_t at = invalid.find("{0}");
    verdictWords_[3] = invalid.substr(0, at);
    if (at != std::string::npos) verdictWords_[4] = invalid.substr(at + 3);
    verdictWords_[5] = LocalizationManager::Text("table.add_here");
}

void User::start() {
    if (meldInfoPanel) meldInfoPanel->setActive(false);
    setIndicator(pureRunCheckbox, kIndicatorYellow);
    setIndicator(seconRunCheckbox, kIndicatorYellow);
    bindButton(newCardButton, &User::OnDrawFromStockPile);
    bindButton(faceupCardButton, &User::OnDrawFromWastePile);
    bindButton(GroupCardButton, &User::OnGroupCards);
    // Subscribed by hand because OnDiscardCard returns a bool, while bindButton takes only
    // handlers that return nothing.
    if (discardCardButton)
        subs_.push_back(discardCardButton->onClick.subscribe([this] { OnDiscardCard(); }));
    bindButton(declareButton, &User::OnDeclared);
    bindButton(meldInfoButton, &User::ShowMeldInfo);
    bindButton(sortButton, &User::OnSortCards);
    bindButton(undoButton, &User::OnUndo);
    bindButton(hintButton, &User::OnHint);
    if (userName) userName->setText(UserPrefs::UserName.get());
    // DP above 3 is the player's gallery picture.
    const int dp = eng::Prefs::global().getInt(PrefKeys::DP);
    // A choice of 2 shows avatar 2. A choice of 5 or -1 shows avatar 0, and for 5 the gallery
    // picture is then asked for below.
    const eng::SpritePtr pic = avatarSprite(dp > 3 || dp < 0 ? 0 : dp);
    if (playerImage) playerImage->sprite = pic;
    if (winnerPlayerImage) winnerPlayerImage->sprite = pic;
    // The gallery picture comes through the scene's ports (the profile, above the table).
    if (BoardManager* board = BoardManager::instance;
        dp > 3 && board && board->ports.galleryPicture)
        board->ports.galleryPicture({playerImage, winnerPlayerImage});
    if (turnStatus) turnStatus->setActive(false);
    for (eng::Button* b : {newCardButton, faceupCardButton, GroupCardButton, discardCardButton,
                           declareButton, sortButton, undoButton, hintButton})
        showButton(b, false);
}

void User::onEnable() {
    // These subscriptions last only while the hand is enabled, whereas the button subscriptions in
    // subs_ last until onDestroy.
    dealtSub_ = Dealer::OnCardDealt.subscribe([this] { OnCardDealt(); });
    jokerSub_ =
        Dealer::OnJokerSelected.subscribe([this](const CardValue& cv) { OnJokerSelected(cv); });
}

void User::onDisable() {
    dealtSub_.reset();
    jokerSub_.reset();
}

void User::onDestroy() {
    // The handlers capture this object, so they must go before it does.
    subs_.clear();
    if (HandOwner::human == this) HandOwner::human = nullptr;
    eng::SingleInstance<User>::release(this);
}

// A control the scene leaves out is simply skipped.
void User::bindButton(eng::Button* b, void (User::*handler)()) {
    if (b) subs_.push_back(b->onClick.subscribe([this, handler] { (this->*handler)(); }));
}

void User::showButton(eng::Button* b, bool on) {
    if (b) b->node().setActive(on);
}

void User::setIndicator(eng::Picture* p, const Rgba& c) {
    if (p) p->color = colourOf(c);
}

// --- the deal ------------------------------------------------------------------------------

void User::addCard(CardValue* cardValue) {
    // myHand holds the dealt values and cardsObj the card objects. A card drawn later joins
    // cardsObj only, so code that needs the whole hand must go through cardsObj.
    myHand.push_back(cardValue);
    Card* card = makeCard(handCard ? handCard : &node(), cardValue, false);
    card->node().setName(cardName(*cardValue));
    addTapPoint(card);
    card->node().add<Draggable>();
    card->setClickable(true);
    setCardDrag(card, true);
    cardsObj.push_back(card);
    // Until the hand is sorted into groups the dealt cards lie overlapped like a group's.
    if (groupedCards.empty() && handCard)
        if (auto* layout = handCard->get<eng::HorizontalLayout>())
            layout->setSpacing(CardGroup::kCardStep - Card::kWidth);
}

void User::OnCardDealt() {
    startRoutine(viewCards());
}

Routine User::viewCards() {
    // Keeps arranging() false until the cards are turned and sorted, so the player cannot regroup
    // a hand that View is about to rebuild. At 0.03 seconds a card, 13 cards take about 0.4
    // seconds.
    revealing_ = true;
    TableSound::Play(Sound::CardShuffleCut);
    // Goes by index and reads the size anew each time, because cardsObj can change while the
    // routine waits.
    for (size_t i = 0; i < cardsObj.size(); ++i) {
        Card* c = cardsObj[i];
        c->isFaceUp = true;
        c->ViewCard();
        co_await eng::seconds(0.03f);
    }
    View();
    revealing_ = false;
    refreshArrangeButtons();
}

// Groups the hand by suit, one pass for each suit value from 0 to 4. Every pass uses the selection
// as its work list, so whatever the player had selected is lost, and a suit with no cards makes no
// group. Groups emptied on the way stay in groupedCards until clearBotGroups runs.
void User::View() {
    for (int suit = 0; suit <= 4; ++suit) {
        removeAllSelectedCards();
        for (Card* c : cardsObj) {
            c->isFaceUp = true;
            c->ViewCard();
            if (c->cardValue->suit == suit) addSelectedCards(c);
        }
        if (!selectedCards.empty()) createGroup();
    }
    ShowCards();
}

void User::OnJokerSelected(const CardValue& cardValue) {
    // The hand is sorted again only when something was marked; a hand without the joker's rank
    // keeps the player's own arrangement and undo history.
    bool marked = false;
    for (CardValue* v : myHand)
        if (v->rank == cardValue.rank) {
            v->setIsJoker(true);
            marked = true;
        }
    // A card drawn before the joker was turned (the first turn starts during the turn-up) is
    // not in myHand; it is wild all the same.
    for (Card* c : cardsObj)
        if (c->cardValue->rank == cardValue.rank) {
            c->cardValue->setIsJoker(true);
            marked = true;
        }
    if (marked) {
        forgetArrangements();
        View();
    }
}

// --- the turn ------------------------------------------------------------------------------

Routine User::TurnHandler() {
    TableSound::Play(Sound::Ding);
    CalculatePoints();
    if (turnStatus) turnStatus->setActive(true);
    // Must be cleared before the wait below, since a true left over from the previous turn would
    // end this one at once.
    isPlayed = false;
    canDrawCard = true;
    canDiscardCard = false;
    drawn_ = {};
    forgetArrangements();
    setCardDrawButtons(true);
    const auto played = [this] { return isPlayed; };
    co_await eng::until(played);
    // The turn is over, so saved arrangements must not be offered for undo in the next one.
    forgetArrangements();
    if (turnStatus) turnStatus->setActive(false);
    CalculatePoints();
}

// Drawing and discarding exclude each other, so the buttons swap. Passing false shows the discard
// button without looking at the selection; DrawCard therefore selects the drawn card right after.
void User::setCardDrawButtons(bool state) {
    showButton(newCardButton, state);
    showButton(faceupCardButton, state);
    showButton(discardCardButton, !state);
}

void User::OnDrawFromStockPile() {
    if (!canDrawCard || !Stock::instance) return;
    // Read before the draw, so the open card the player passed over can be weighed against the
    // hand afterwards.
    const CardValue* open = Waste::instance ? Waste::instance->getCardValue() : nullptr;
    CardValue* cv = Stock::instance->drawCard();
    if (!cv) return;  // an empty stock: the player may still draw from the waste pile
    if (BoardManager* board = BoardManager::instance)
        board->applyToModel(TableMove::drawStock(playerID));
    // Has to run before DrawCard adds the new card to cardsObj, as the comparison starts from the
    // hand without it.
    weighOpenCard(open, false);
    onMove.raise('S');
    // The flags turn before the flight starts, so a second press on either pile is refused while
    // the card is still in the air. They are left alone when the pile gave no card.
    canDrawCard = false;
    canDiscardCard = true;
    forgetArrangements();
    showButton(newCardButton, false);
    showButton(faceupCardButton, false);
    startRoutine(DrawCard(cv, Stock::instance->stock));
}

void User::OnDrawFromWastePile() {
    if (!canDrawCard || !Waste::instance) return;
    CardValue* cv = Waste::instance->drawCard();
    if (!cv) return;
    if (BoardManager* board = BoardManager::instance)
        board->applyToModel(TableMove::drawWaste(playerID));
    weighOpenCard(cv, true);
    onMove.raise('W');
    canDrawCard = false;
    canDiscardCard = true;
    forgetArrangements();
    showButton(newCardButton, false);
    showButton(faceupCardButton, false);
    startRoutine(DrawCard(cv, Waste::instance->wastePileTransform));
}

Routine User::DrawCard(CardValue* cv, Node* from) {
    // Raised for the whole flight, which keeps sorting, undo and hints off until the card has a
    // group. Every way out of the routine has to lower it again.
    ++flights_;
    removeAllSelectedCards();
    Node* layer = dragLayer ? dragLayer : (handCard ? handCard : &node());
    // The open card is seen as it leaves the waste pile; a stock card shows its back.
    const bool fromWaste = Waste::instance && from == Waste::instance->wastePileTransform;
    Card* card = makeCard(layer, cv, fromWaste);
    card->node().setName(cardName(*cv));
    addTapPoint(card);
    card->setClickable(true);
    if (from) card->node().setPosition(from->position());
    TableSound::Play(Sound::CardPull);
    // The reference is tested after the flight because the card's node may be destroyed while the
    // routine waits; a plain pointer could not tell.
    NodeRef ref = &card->node();
    if (handCard) co_await flight(ref, handCard->position(), kFlightSeconds);
    if (!ref) {
        --flights_;
        co_return;
    }
    if (handCard) card->node().setParent(handCard);
    // The card comes from another layer, so its position and scale are reset to the holder's terms
    // before the layout places it.
    card->node().setLocalPosition({0, 0, 0});
    card->node().setLocalScale(1.f);
    rebuild(handCard);

    cardsObj.push_back(card);
    card->isFaceUp = true;
    card->ViewCard();
    card->node().add<Draggable>();
    setCardDrag(card, true);
    co_await eng::endOfFrame();
    // A group of its own, placed last.
    addSelectedCards(card);
    createGroup();
    ShowCards();
    CalculatePoints();
    setCardDrawButtons(false);
    clearBotGroups();
    adjustSpacing();
    // Lifted and selected, so the discard button is offered at once.
    card->selectCard();
    drawn_ = ref;
    --flights_;
    refreshArrangeButtons();
    // Published last because the selecting and grouping above go through dropAdvice, which clears
    // advice_. Until now the text waited in drawAdvice_, where weighOpenCard left it.
    advice_ = std::move(drawAdvice_);
    drawAdvice_.clear();
}

// --- selection -----------------------------------------------------------------------------

void User::addSelectedCards(Card* card) {
    // A null card or one already selected changes nothing and raises no event. The order of
    // selection is the order in which the cards are handed to a group.
    if (!card || isSelected(card)) return;
    dropAdvice();
    selectedCards.push_back(card);
    updateButtons();
    OnUserSelctCard.raise();
}

void User::removeSelectedCards(Card* card) {
    dropAdvice();
    std::erase(selectedCards, card);
    updateButtons();
    OnUserSelctCard.raise();
}

// Raises the selection event once, even when nothing was selected. It also runs ShowCards, which
// makes the cards tappable again before the declaration, so code that locks the hand has to do its
// locking after this call.
void User::removeAllSelectedCards() {
    dropAdvice();
    selectedCards.clear();
    showButton(GroupCardButton, false);
    showButton(discardCardButton, false);
    ShowCards();
    updateButtons();
    OnUserSelctCard.raise();
}

// One selected card offers the discard, two or more offer grouping, none offers neither. The
// discard also needs the right to discard and no discard already flying.
void User::updateButtons() {
    const size_t n = selectedCards.size();
    if (n == 0) {
        showButton(discardCardButton, false);
        showButton(GroupCardButton, false);
    } else if (n == 1) {
        showButton(GroupCardButton, false);
        showButton(discardCardButton, canDiscardCard && !discarding_);
    } else {
        showButton(discardCardButton, false);
        showButton(GroupCardButton, true);
    }
    refreshArrangeButtons();
}

// --- grouping ------------------------------------------------------------------------------

void User::OnGroupCards() {
    if (selectedCards.empty()) return;
    // Saved before createGroup moves the cards, as the saved form is read from the groups on the
    // row.
    rememberArrangement();
    createGroup();
    TableSound::Play(Sound::CardGroup);
}

// Serves new groups and ones from the shelf alike, so it sets every property it cares about and
// assumes no defaults. The group must already have its "info" child with a label: createGroup adds
// it, and takeGroup checks for it first.
void User::dressGroup(CardGroup* group) {
    // The table's own stripe and add-here pill.
    if (group->stripe) group->stripe->sprite = uiSprite(UiPiece::GroupStripe);
    if (Node* add = group->addHereButton) {
        add->setSize(uiLogicalSize(UiPiece::AddHere) * 0.8f);  // fits over a one-card group
        if (auto* p = add->get<eng::Picture>()) {
            p->sprite = uiSprite(UiPiece::AddHereBlank);
            p->color = eng::Color::white();
        }
        // The caption in the player's language, right of the pill's "+".
        if (Node* caption = add->find("Text")) {
            caption->setLocalPosition({10, 1, 0});
            caption->setSize({60, 24});
            if (auto* l = caption->get<eng::Label>()) {
                l->setText(verdictWords_[5]);
                l->setFontSize(15);
                l->shrinkToFit = true;
                l->setStyle(eng::FontStyle::Bold);
                l->color = eng::Color::bytes(90, 46, 0);
            }
        }
    }
    if (auto* zone = group->node().get<DropZone>()) zone->setAccepting(true);
    // The group's verdict under its stripe, empty until the hand is counted.
    Node* info = group->node().find("info");
    info->setLocalPosition({0, -Card::kHeight / 2 - 22, 0});
    info->setLocalRotation(eng::Quat::identity());
    info->setLocalScale(1.f);
    info->setSize({150, 22});
    info->setActive(true);
    if (!info->tag().empty()) info->setTag("");
    auto* l = group->verdict = info->get<eng::Label>();
    l->setText("");
    l->setFontSize(15);
    l->setStyle(eng::FontStyle::Bold);
    l->setFont("");
    l->color = eng::Color::white();
    l->align = eng::Align::Center;
    l->wrap = false;
    // The label must not catch taps meant for the group around it.
    l->raycastTarget = false;
    l->setEnabled(true);
}

// Checks that a group still has the build createGroup gives it: the drop zone as third behaviour,
// and as fourth child an "info" node with a lone label and no children. The shape test comes first
// so that the fixed indices below exist. Comparing typeid rejects derived types too. A part added
// in createGroup must be allowed for here, or the groups stop being reused.
bool User::isDressedGroup(const CardGroup* group, bool cardsMayStay) const {
    // The template's parts, then the drop handler; the template's children, then the verdict.
    if (!group->isTemplateShaped(1, 1, cardsMayStay)) return false;
    const Node& g = group->node();
    const Node* info = g.child(3);
    return typeid(*g.behaviours()[2]) == typeid(DropZone) && info->name() == "info" &&
           info->childCount() == 0 && info->behaviours().size() == 1 &&
           typeid(*info->behaviours()[0]) == typeid(eng::Label);
}

// Parks the group for reuse when its build is intact, and destroys it otherwise or when there is
// no shelf. It does not touch groupedCards; clearBotGroups takes emptied groups off that list.
void User::dropGroup(CardGroup* group) {
    // Its cards are on their way to other groups; a group that still holds any when it is
    // taken again is not used.
    if (groupShelf_ && isDressedGroup(group, true))
        eng::Engine::current().park(&group->node(), groupShelf_);
    else
        eng::destroy(&group->node());
}

// Tries one spare group, the last on the shelf. Null means the caller has to make a new one, which
// also happens when the spare fails its check and is destroyed, even if others remain.
CardGroup* User::takeGroup(Node* holder) {
    if (!groupShelf_ || groupShelf_->childCount() == 0) return nullptr;
    Node* n = groupShelf_->child(groupShelf_->childCount() - 1);
    CardGroup* group = n->get<CardGroup>();
    // Kept groups were checked when they came in; one changed on the shelf is not used.
    if (!group || !isDressedGroup(group, false)) {
        eng::destroy(n);
        return nullptr;
    }
    group->shapeAsTemplate();  // while hidden, so nothing sees it half made
    // Owner, looks and parent are set while the group is still inactive, so it appears on the row
    // complete.
    group->owner = this;
    dressGroup(group);
    n->setParent(holder);
    n->setActive(true);
    return group;
}

CardGroup* User::createGroup() {
    Node* holder = handCard ? handCard : &node();
    CardGroup* group = takeGroup(holder);
    if (!group) {
        group = makeCardGroup(holder, this);
        // The order of these parts matters: isDressedGroup looks for the drop zone and the "info"
        // node at fixed places.
        group->node().add<DropZone>();
        group->node().addChild("info")->add<eng::Label>();
        dressGroup(group);
    }
    // Works from a copy, so the list handed to addCards stays whole whatever happens to the
    // selection while the cards move. The new group goes to the end of groupedCards, and that
    // position is what modelGroupOf reports.
    const std::vector<Card*> cards = selectedCards;
    group->addCards(cards);
    groupedCards.push_back(group);
    removeAllSelectedCards();
    CalculatePoints();
    adjustSpacing();
    return group;
}

void User::OnAddHereClick(CardGroup* group) {
    if (!group) return;
    // With nothing selected no card moves, so no undo step is saved that would change nothing.
    if (!selectedCards.empty()) rememberArrangement();
    const std::vector<Card*> cards = selectedCards;
    group->addCards(cards);
    removeAllSelectedCards();
    CalculatePoints();
    adjustSpacing();
    TableSound::Play(Sound::CardGroup);
}

// Only the list is cleaned; the groups' nodes are left to dropGroup. Positions in this list number
// the groups for the model, so an empty group left in it would shift the numbers of those after
// it.
void User::clearBotGroups() {
    std::erase_if(groupedCards, [](CardGroup* g) { return g->GetCardsCount() == 0; });
}

void User::adjustSpacing() {
    if (!handCard) return;
    auto* layout = handCard->get<eng::HorizontalLayout>();
    if (!layout) return;
    float widths = 0;
    int groups = 0;
    for (const auto& child : handCard->children()) {
        // Groups that are hidden or about to be destroyed take no room, otherwise the row would be
        // squeezed for groups nobody sees.
        if (!child->activeSelf() || child->pendingDestroy()) continue;
        widths += child->size().x * child->localScale().x;
        ++groups;
        // The verdict stays inside its own group, smaller under a lone card.
        if (auto* g = child->get<CardGroup>(); g && g->verdict) {
            const float w = child->size().x;
            g->verdict->node().setSize({w, 22});
            g->verdict->setFontSize(w < 2 * Card::kWidth ? 13 : 15);
        }
    }
    // Large cards fill a wider row; the groups' gaps stay as they look at the usual size.
    const bool large = cardScale != 1;
    // The holder is scaled by cardScale afterwards, so the available width is divided by it first.
    // With a card scale of 1.25 and a row of 1000, handRow would fit the groups into 800, which
    // fills 1000 once scaled.
    const HandRow row =
        handRow(widths, groups, (large ? kLargeHandRowWidth : kHandRowWidth) / cardScale);
    layout->setSpacing(row.gap);
    // The score board gives the holder a scale of its own once the hand is down.
    if (!declared) handCard->setLocalScale(row.scale * cardScale);
    layout->rebuild();
}

void User::ShowCards() {
    for (Card* c : cardsObj) {
        c->isFaceUp = true;
        c->ViewCard();
        // After the declaration the hand stays as it is.
        if (!declared) {
            c->setClickable(true);
            setCardDrag(c, true);
        }
    }
}

void User::setCardDrag(Card* card, bool on) {
    card->setDraggable(on);
}

// --- discarding ----------------------------------------------------------------------------

bool User::OnDiscardCard() {
    // One discard at a time: a second press while the card flies would throw it twice.
    if (!canDiscardCard || selectedCards.size() != 1 || discarding_) return false;
    // A card given up by the declaration went with it on the model.
    if (BoardManager* board = BoardManager::instance; board && !declaring_) {
        // The move names the card's group by its place, so the model must first hold the groups as
        // they lie on screen.
        board->syncModelHand(playerID);
        board->applyToModel(
            TableMove::discard(playerID, *selectedCards[0]->cardValue, modelGroupOf(selectedCards[0])));
    }
    onMove.raise('D');
    // canDiscardCard stays true until the card has landed, so this flag alone refuses a second
    // discard meanwhile. The true returned below means the discard has started, not that it is
    // finished.
    discarding_ = true;
    forgetArrangements();
    showButton(discardCardButton, false);
    startRoutine(AnimateDiscardCard(selectedCards[0]));
    return true;
}

Routine User::AnimateDiscardCard(Card* card) {
    ++flights_;
    // Kept aside because the card object is given up for destruction before its value reaches the
    // waste pile.
    CardValue* cv = card->cardValue;
    NodeRef ref = &card->node();
    card->setClickable(false);
    setCardDrag(card, false);
    Node* pile = Waste::instance ? Waste::instance->wastePileTransform : nullptr;
    if (pile) card->node().setParent(pile, true);
    TableSound::Play(Sound::CardPut);
    if (pile) co_await flight(ref, pile->position(), kFlightSeconds);
    if (ref) eng::destroy(ref.get());
    rebuild(handCard);

    // The card leaves the lists before removeAllSelectedCards, whose ShowCards would otherwise
    // turn and re-enable a card that is going away.
    removeCard(card);
    removeAllSelectedCards();
    // Done before chnageTurn, so the next seat already finds this card open on the pile.
    if (Waste::instance) Waste::instance->addCard(cv);

    CalculatePoints();
    clearBotGroups();
    discarding_ = false;
    chnageTurn();
    adjustSpacing();
    --flights_;
}

// Gives the group number used in model moves: -1 for a loose card, 0 for a group not in
// groupedCards, otherwise the place counted from 1. A card in the second listed group gives 2.
int User::modelGroupOf(const Card* card) const {
    const CardGroup* g = card ? card->group() : nullptr;
    if (!g) return -1;
    const auto it = std::find(groupedCards.begin(), groupedCards.end(), g);
    return it == groupedCards.end() ? 0 : static_cast<int>(it - groupedCards.begin()) + 1;
}

// Takes the card off every list that may hold it. It reads the card's value and group, so the
// object must still exist. Not finding the value in myHand is normal, as drawn cards never enter
// it.
void User::removeCard(Card* card) {
    std::erase(cardsObj, card);
    if (auto it = std::find(myHand.begin(), myHand.end(), card->cardValue); it != myHand.end())
        myHand.erase(it);
    std::erase(selectedCards, card);
    if (drawnCard() == card) drawn_ = {};
    if (CardGroup* g = card->group()) g->removeCard(card);
}

void User::chnageTurn() {
    canDrawCard = false;
    canDiscardCard = false;
    // The board hears of the change before isPlayed lets TurnHandler finish.
    if (BoardManager::instance) BoardManager::instance->ChangeTurn();
    isPlayed = true;
}

// --- sorting and taking back ---------------------------------------------------------------

// The player arranges the hand while it is theirs to play and nothing is flying.
bool User::arranging() const {
    // Right after a draw is pressed canDiscardCard is already true, but flights_ is 1, so
    // arranging stays off until the card has landed.
    return !declared && !isPlayed && (canDrawCard || canDiscardCard) && !revealing_ &&
           flights_ == 0 && !discarding_ && !cardsObj.empty();
}

// The buttons do not follow arranging() by themselves; code that changes something it reads has to
// call this for the change to show.
void User::refreshArrangeButtons() {
    const bool on = arranging();
    showButton(sortButton, on);
    showButton(undoButton, on && !history_.empty());
    showButton(hintButton, on && hintsWanted && hintsOn());
}

// A saved arrangement lists the cards held at that moment. After a draw or a discard it would no
// longer match the hand, so the whole history goes.
void User::forgetArrangements() {
    dropAdvice();
    history_.clear();
    refreshArrangeButtons();
}

void User::rememberArrangement() {
    if (!arranging()) return;
    dropAdvice();
    // Groups are saved as card values, because undo makes new groups and the old group objects may
    // be gone by then. They are read in row order from the holder's children; cards in no group
    // are not recorded.
    std::vector<std::vector<CardValue*>> groups;
    const Node* holder = handCard ? handCard : &node();
    for (const auto& child : holder->children()) {
        if (!child->activeSelf() || child->pendingDestroy()) continue;
        const CardGroup* g = child->get<CardGroup>();
        if (!g || g->GetCardsCount() == 0) continue;
        std::vector<CardValue*>& values = groups.emplace_back();
        for (const Card* c : g->group) values.push_back(c->cardValue);
    }
    history_.push_back(std::move(groups));
    refreshArrangeButtons();
}

void User::OnSortCards() {
    if (!arranging()) return;
    rememberArrangement();
    View();
    CalculatePoints();
    // View places the suit groups after the old ones and takes their cards. The emptied groups
    // leave the list here, before the row is spaced.
    clearBotGroups();
    adjustSpacing();
    TableSound::Play(Sound::CardGroup);
    refreshArrangeButtons();
}

void User::OnUndo() {
    if (!arranging() || history_.empty()) return;
    // Moved out first, because pop_back destroys the entry. The arrangement being left is not
    // saved, so an undo cannot itself be undone.
    const auto groups = std::move(history_.back());
    history_.pop_back();
    // Each group made again, left to right: a new group is placed last, and the groups the
    // cards leave empty go, so the row ends as it was.
    for (const auto& values : groups) {
        removeAllSelectedCards();
        for (CardValue* v : values)
            if (Card* c = cardOf(v)) addSelectedCards(c);
        if (!selectedCards.empty()) createGroup();
    }
    removeAllSelectedCards();
    ShowCards();
    CalculatePoints();
    clearBotGroups();
    adjustSpacing();
    TableSound::Play(Sound::CardGroup);
    refreshArrangeButtons();
}

// --- the hint ------------------------------------------------------------------------------

bool User::hintsOn() {
    // The stored setting says "off", so any value other than 1 counts as hints on.
    return eng::Prefs::global().getInt(PrefKeys::HintsOff) != 1;
}

void User::setHintsOn(bool on) {
    eng::Prefs::global().setInt(PrefKeys::HintsOff, on ? 0 : 1);
    if (!on) dropAdvice();
    refreshArrangeButtons();
}

void User::OnHint() {
    if (!hintsWanted || !hintsOn() || !arranging()) return;
    std::vector<CardValue*> hand;
    for (const Card* c : cardsObj) hand.push_back(c->cardValue);
    // After a draw the hand has a card too many, so the search also picks the one to give up;
    // before it, the cards are only arranged.
    const Arrangement best = canDiscardCard ? bestDiscard(hand) : bestArrangement(hand);
    rememberArrangement();
    // Each group made again, left to right, as OnUndo does; the card to give up last.
    auto regroup = [this](std::span<CardValue* const> values) {
        removeAllSelectedCards();
        for (CardValue* v : values)
            if (Card* c = cardOf(v)) addSelectedCards(c);
        if (!selectedCards.empty()) createGroup();
    };
    for (const ArrangedGroup& g : best.groups) regroup(g.cards.span());
    // The card to give up gets a group of its own at the right end of the row.
    if (best.discard) regroup({&best.discard, 1});
    removeAllSelectedCards();
    ShowCards();
    CalculatePoints();
    clearBotGroups();
    adjustSpacing();
    // Lifted and selected, so the discard button is offered at once, and ringed in gold (the
    // ring rides with the lift) until the selection or the arrangement changes.
    Card* toGive = best.discard ? cardOf(best.discard) : nullptr;
    if (toGive) toGive->selectCard();
    TableSound::Play(Sound::CardGroup);
    refreshArrangeButtons();
    // Set after all the regrouping and selecting, each of which drops the advice. The ring below
    // is made last for the same reason.
    advice_ = missingText(best);
    if (toGive && toGive->card_image) {
        eng::Node* mark = toGive->card_image->addChild("HintMark");
        // Ten units more than the card each way, so the ring stands out 5 on every side. It takes
        // no taps, which leaves the card under it usable.
        mark->setSize({Card::kWidth + 10, Card::kHeight + 10});
        auto* ring = mark->add<eng::Picture>();
        ring->sprite = ui::panel(
            static_cast<int>(Card::kWidth) + 10, static_cast<int>(Card::kHeight) + 10,
            {eng::Color::clear(), eng::Color::clear(), 10, 4, eng::Color::bytes(250, 204, 92)});
        ring->raycastTarget = false;
        hintMark_ = mark;
    }
}

// Called on each change of selection or arrangement. The ring hangs under a card and can vanish
// with it, so its reference is tested before it is destroyed.
void User::dropAdvice() {
    advice_.clear();
    if (hintMark_) eng::destroy(hintMark_.get());
    hintMark_ = {};
}

std::string User::missingText(const Arrangement& best) {
    // Complete needs both the required melds and no card outside. Otherwise the gaps are joined
    // with commas: a missing second run and two cards outside give the texts of hint.need_second
    // and hint.need_cards with 2, set into hint.missing.
    if (best.required() && best.outside == 0) return LocalizationManager::Text("hint.complete");
    std::string parts;
    auto add = [&parts](const std::string& part) {
        if (!parts.empty()) parts += ", ";
        parts += part;
    };
    if (!best.pure) add(LocalizationManager::Text("hint.need_pure"));
    if (!best.second) add(LocalizationManager::Text("hint.need_second"));
    if (best.outside == 1)
        add(LocalizationManager::Text("hint.need_card"));
    else if (best.outside > 1)
        add(LocalizationManager::Format("hint.need_cards", {std::to_string(best.outside)}));
    return LocalizationManager::Format("hint.missing", {parts});
}

std::string User::openCardText(int before, int withOpen, bool taken) {
    const std::string was = std::to_string(before), now = std::to_string(withOpen);
    // Equal counts as not lowered: 45 before and 30 with the open card names both numbers, while
    // 45 and 45 names only the first.
    if (withOpen < before)
        return LocalizationManager::Format(taken ? "hint.open_lowered" : "hint.open_would_lower",
                                           {was, now});
    return LocalizationManager::Format(taken ? "hint.open_not_lowered" : "hint.open_would_not",
                                       {was});
}

void User::weighOpenCard(const CardValue* open, bool taken) {
    drawAdvice_.clear();
    if (!hintsWanted || !hintsOn() || !open) return;
    std::vector<CardValue*> hand;
    for (const Card* c : cardsObj) hand.push_back(c->cardValue);
    // Both figures are for hands of the same size: the hand as held, and the hand with the open
    // card added and one card given up. The result waits in drawAdvice_ until DrawCard shows it.
    const int before = bestPoints(hand);
    hand.push_back(const_cast<CardValue*>(open));
    drawAdvice_ = openCardText(before, bestPointsAfterDiscard(hand), taken);
}

// --- declaring -----------------------------------------------------------------------------

void User::OnDeclared() {
    if (declared) return;
    onMove.raise('C');
    showButton(declareButton, false);
    if (declareButton) declareButton->interactable = false;
    removeAllSelectedCards();
    BoardManager* board = BoardManager::instance;
    // The first to declare wins and counts 0. When another seat has declared already, the same
    // button only shows this hand, and its points stand.
    if (board && !board->isDecalred) {
        // On the model the declaration and the card it gives up are one move.
        board->syncModelHand(playerID);
        const std::vector<Card*> loose = looseCards();
        std::vector<CardValue*> looseValues;
        for (Card* c : loose) looseValues.push_back(c->cardValue);
        // findUnmeldedCards repeats this search below to throw the card on screen. Both must see
        // the same groups in the same order, or model and table would give up different cards. The
        // group index is raised by one to match modelGroupOf.
        const UnmeldedCard u = findUnmeldedCard(handGroups(), looseValues);
        if (u.card && canDiscardCard && !discarding_)
            board->applyToModel(TableMove::declare(playerID, *u.card, u.group >= 0 ? u.group + 1 : -1));
        else
            board->applyToModel(TableMove::declare(playerID));
        points = 0;
        if (pointsText) pointsText->setText("0");
        board->isDecalred = true;
        board->winner = playerID;
        // While set, OnDiscardCard skips the model, which has already received this card as part
        // of the declaration.
        declaring_ = true;
        findUnmeldedCards();
        declaring_ = false;
    } else if (board) {
        board->syncModelHand(playerID);
        board->applyToModel(TableMove::show(playerID));
    }
    declared = true;
    // Comes after the last removeAllSelectedCards, which would switch the cards on again. With
    // declared now true, the ShowCards that follows the flying discard leaves them locked.
    for (Card* c : cardsObj) {
        c->setClickable(false);
        setCardDrag(c, false);
    }
    for (CardGroup* g : groupedCards)
        if (auto* zone = g->node().get<DropZone>()) zone->setAccepting(false);
    for (eng::Button* b : {newCardButton, faceupCardButton, GroupCardButton, discardCardButton})
        showButton(b, false);
    forgetArrangements();
    isPlayed = true;
    showDeclareBanner();
}

// The flight runs on MoveObject when the scene has one; otherwise the banner is put in place at
// once. Its removal is scheduled here in both cases, so nothing else has to clear it.
void User::showDeclareBanner() {
    BoardManager* board = BoardManager::instance;
    Node* banner = board ? board->makeDeclareBanner(&node()) : nullptr;
    if (!banner) return;
    const Vec3 to = board->canvas ? board->canvas->position() : Vec3{640, 360, 0};
    if (MoveObject* mo = MoveObject::instance)
        mo->startRoutine(mo->TranslateTo2(banner, to, kBannerFlight, MoveObject::MoveType::Time));
    else
        banner->setPosition(to);
    eng::destroy(banner, kBannerLife);
}

void User::OnBotDecalredGame() {
    BoardManager* board = BoardManager::instance;
    // Pressing the button now takes the showing branch of OnDeclared, as the board already has a
    // declarer.
    if (board && board->isDecalred && !declared) showButton(declareButton, true);
}

void User::giveUp() {
    // Both rights go first, so that the button updates run by removeAllSelectedCards cannot offer
    // sorting or a discard again.
    canDrawCard = false;
    canDiscardCard = false;
    removeAllSelectedCards();
    for (eng::Button* b : {newCardButton, faceupCardButton, GroupCardButton, discardCardButton,
                           declareButton, sortButton, undoButton, hintButton})
        showButton(b, false);
    forgetArrangements();
    if (handCard) handCard->setActive(false);
    if (turnStatus) turnStatus->setActive(false);
    // With declared set, later counts keep the declare button hidden; isPlayed releases
    // TurnHandler if it was this player's turn.
    declared = true;
    isPlayed = true;
}

void User::winByDrops() {
    points = 0;
    if (pointsText) pointsText->setText("0");
    canDrawCard = false;
    canDiscardCard = false;
    removeAllSelectedCards();
    for (eng::Button* b : {newCardButton, faceupCardButton, GroupCardButton, discardCardButton,
                           declareButton, sortButton, undoButton, hintButton})
        showButton(b, false);
    // Unlike giveUp, the hand stays in view, so its cards are locked one by one. This has to
    // follow removeAllSelectedCards, which unlocks them while declared is still false.
    for (Card* c : cardsObj) {
        c->setClickable(false);
        setCardDrag(c, false);
    }
    forgetArrangements();
    declared = true;
    isPlayed = true;
}

// --- meld information ----------------------------------------------------------------------

void User::ShowMeldInfo() {
    startRoutine(meldInfoRoutine());
}

Routine User::meldInfoRoutine() {
    if (meldInfoPanel) meldInfoPanel->setActive(true);
    co_await eng::seconds(kMeldInfoSeconds);
    if (meldInfoPanel) meldInfoPanel->setActive(false);
}

// --- hand rules ----------------------------------------------------------------------------

std::vector<Card*> User::looseCards() const {
    std::vector<Card*> out;
    for (Card* c : cardsObj)
        if (!c->group()) out.push_back(c);
    return out;
}

// Entry i describes groupedCards[i]. Callers use the group index they get back from
// findUnmeldedCard on that list directly.
std::vector<HandGroup> User::handGroups() const {
    std::vector<HandGroup> out;
    out.reserve(groupedCards.size());
    for (const CardGroup* g : groupedCards) out.push_back(g->handGroup());
    return out;
}

HandTurn User::handTurn() const {
    const BoardManager* board = BoardManager::instance;
    HandTurn t;
    // Without a board it is nobody's turn and nobody else has declared.
    t.myTurn = board && board->currentTurn == playerID;
    t.canDiscardCard = canDiscardCard;
    t.declared = declared;
    t.otherDeclared = board && board->isDecalred;
    return t;
}

// Compares pointers, not rank and suit, so two equal cards in one hand are told apart.
Card* User::cardOf(const CardValue* cv) const {
    for (Card* c : cardsObj)
        if (c->cardValue == cv) return c;
    return nullptr;
}

void User::CalculatePoints() {
    // Counted after every change of the hand: the lists are kept between counts.
    std::vector<HandGroup>& groups = countGroups_;
    groups.clear();
    for (const CardGroup* g : groupedCards) groups.push_back(g->handGroup());
    std::vector<CardValue*>& loose = countLoose_;
    loose.clear();
    for (Card* c : cardsObj)
        if (!c->group()) loose.push_back(c->cardValue);
    // The qualifier is needed because this method hides the rules function of the same name.
    const HandPoints r = rummy::CalculatePoints(groups, loose, handTurn());
    points = r.points;
    // The declarer's hand counts nothing from the declaration on.
    const BoardManager* board = BoardManager::instance;
    if (declared && board && board->winner == playerID) points = 0;
    // A dropped hand counts its drop's cost, as the score board will.
    const bool dropped = board && board->droppedAs(playerID) != DropKind::None;
    // Only the label shows the cost of a drop; the points field keeps the count of the cards.
    if (pointsText)
        pointsText->setText(std::to_string(dropped ? board->countedPoints(playerID) : points));
    setIndicator(pureRunCheckbox, indicatorColour(r.melding.pure));
    setIndicator(seconRunCheckbox, indicatorColour(r.melding.second));
    showButton(declareButton, r.declareButton && !declared);
    refreshGroupLabels();
}

// Uses the points of the last CalculatePoints, so the hand must have been counted since its last
// change.
bool User::canDeclare() {
    const std::vector<HandGroup> groups = handGroups();
    std::vector<CardValue*> loose;
    for (Card* c : looseCards()) loose.push_back(c->cardValue);
    return rummy::canDeclare(groups, loose, handTurn(), points);
}

bool User::hasRequiredMelding() {
    // Besides answering, this sets both run indicators to match.
    const RequiredMelding m = rummy::hasRequiredMelding(handGroups());
    setIndicator(pureRunCheckbox, indicatorColour(m.pure));
    setIndicator(seconRunCheckbox, indicatorColour(m.second));
    return m.required;
}

bool User::isPartOfMeld(const Card* card) const {
    const CardGroup* g = card ? card->group() : nullptr;
    return g && g->isMeld();
}

void User::findUnmeldedCards() {
    // OnDiscardCard accepts exactly one selected card, so earlier selections are cleared first.
    removeAllSelectedCards();
    const std::vector<HandGroup> groups = handGroups();
    const std::vector<Card*> loose = looseCards();
    std::vector<CardValue*> looseValues;
    for (Card* c : loose) looseValues.push_back(c->cardValue);
    const UnmeldedCard u = findUnmeldedCard(groups, looseValues);
    if (!u.card) return;
    // The index counts within the group when there is one, and otherwise within the loose cards,
    // so both lists must be the ones the search was given.
    Card* card = u.group >= 0 ? groupedCards[u.group]->group[u.index] : loose[u.index];
    card->selectCard();
    OnDiscardCard();
}

void User::refreshGroupLabels() {
    // Groups are named by their place in the row, left to right, so scripts can find them.
    if (handCard) {
        // Groups about to be destroyed are passed over, so the visible ones are named Group1,
        // Group2 and on without gaps.
        int k = 0;
        char name[24] = "Group";
        for (auto& child : handCard->children())
            if (!child->pendingDestroy() && child->get<CardGroup>()) {
                const char* end = std::to_chars(name + 5, name + sizeof name, ++k).ptr;
                const std::string_view wanted(name, static_cast<size_t>(end - name));
                if (child->name() != wanted) child->setName(std::string(wanted));
            }
    }
    for (CardGroup* g : groupedCards) {
        // Stripes a little shorter than their groups, so neighbours that overlap (six groups and
        // more) still show where one ends.
        if (g->stripe) {
            Node& s = g->stripe->node();
            // A group 120 wide gets a stripe of 100; one 30 wide gets 20, the least allowed.
            s.setSize({std::max(g->node().size().x - 20, 20.f), s.size().y});
        }
        eng::Label* l = g->verdict;
        if (!l) continue;
        // Counted after every change of the hand: the text is copied only when it changes.
        const auto say = [l](std::string_view text, eng::Color c) {
            if (l->text() != text) l->setText(std::string(text));
            l->color = c;
        };
        switch (g->meld) {
            case Meld::PrimeRun:
                say(verdictWords_[0], eng::Color::bytes(120, 255, 140));
                break;
            case Meld::SecondRun:
                say(verdictWords_[1], eng::Color::bytes(170, 240, 170));
                break;
            case Meld::Set:
                say(verdictWords_[2], eng::Color::bytes(170, 240, 170));
                break;
            default: {
                char digits[16];
                char* end = std::to_chars(digits, digits + sizeof digits, g->points).ptr;
                // Joins the two halves split in awake around the points, reusing one string so
                // that repeated counts need not build a new one.
                verdictScratch_.assign(verdictWords_[3])
                    .append(digits, static_cast<size_t>(end - digits))
                    .append(verdictWords_[4]);
                say(verdictScratch_, eng::Color::bytes(255, 214, 120));
                break;
            }
        }
    }
}

}  // namespace rummy
