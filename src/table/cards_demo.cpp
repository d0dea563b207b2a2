/*
 * Builds two scenes for looking at the card table. The first lays out fixed cards and groups and
 * then leaves them alone. The second wires a real dealer to plain seats and lets it run: the
 * dealer hands each seat its cards through addCard, then raises two events, to which the seats
 * answer by turning their cards over and marking the wild ones. Card values must outlive the cards
 * that use them, so the first scene keeps its own in a component on the scene node.
 */
#include "table/cards_demo.h"

#include <deque>
#include <string>
#include <vector>

#include "art/card_sprites.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "motion/move_object.h"
#include "rules/notation.h"
#include "table/card.h"
#include "table/card_group.h"
#include "table/dealer.h"
#include "table/hand_owner.h"

namespace rummy {
namespace {
using eng::Color;
using eng::Node;
using eng::Vec3;

eng::Label* label(Node* parent, const char* name, Vec3 pos, const std::string& text, int px,
                  float width = 200, Color c = Color::white()) {
    Node* n = parent->addChild(name);
    n->setLocalPosition(pos);
    n->setSize({width, px * 1.6f});
    auto* l = n->add<eng::Label>();
    l->setText(text);
    l->setFontSize(px);
    l->color = c;
    return l;
}

void felt(Node* parent) {
    Node* f = parent->addChild("tablePicture");
    f->setLocalPosition({640, 360, 0});
    f->setSize({eng::Engine::kWidth, eng::Engine::kHeight});
    auto* p = f->add<eng::Picture>();
    p->sprite = CardSpriteHolder::getTableSprite();
    p->raycastTarget = false;
}

// Values of the demo cards, alive as long as the scene.
struct DemoValues : eng::Behaviour {
    // A deque, because add() hands out pointers that must stay good: emplace_back on a deque
    // leaves existing elements where they are, while a growing vector would move them.
    std::deque<CardValue> values;
    CardValue* add(CardValue v) { return &values.emplace_back(v); }
};

// The hand the demo groups belong to; there are no points to show.
struct DemoHand : eng::Behaviour, HandOwner {
    void CalculatePoints() override {}
};

const char* const kSetNames[7] = {"Classic",       "Large index", "Four colour", "Dark",
                                  "Vintage ivory", "Modern flat", "Neon"};
}  // namespace

void buildCardsDemo(Node& root) {
    Node* demo = root.addChild("CardsDemo");
    // Both managers are made only when none is registered, and before felt() and the first
    // makeCard, so card pictures are available to what follows.
    if (!CardSpriteHolder::instance) demo->addChild("CardSpriteHolder")->add<CardSpriteHolder>();
    if (!CardModel::instance) demo->addChild("CardModel")->add<CardModel>();
    felt(demo);
    auto* values = demo->add<DemoValues>();
    label(demo, "Title", {640, 690, 0}, "Card faces, backs and jokers at hand size", 28, 900);

    // One card of each face set, each a different rank so every index style shows.
    const CardValue picks[7] = {{4, 14}, {3, 13}, {2, 12}, {1, 11}, {4, 10}, {3, 7}, {2, 2}};
    Node* faces = demo->addChild("Faces");
    for (int s = 0; s < 7; ++s) {
        const float x = 130 + s * 170;
        Card* card = makeCard(faces, values->add(picks[s]), true);
        card->node().setName("Face" + std::to_string(s + 1));
        card->node().setLocalPosition({x, 560, 0});
        // The sprite is set directly instead of through ViewCard(), so seven face sets can show
        // side by side. Face sets count from 1, hence s + 1, while picks and kSetNames count from
        // 0.
        card->picture()->sprite =
            CardSpriteHolder::faceSet(s + 1).at(cardFaceIndex(picks[s].suit, picks[s].rank));
        label(faces, "FaceLabel", {x, 478, 0},
              "Set " + std::to_string(s + 1) + ": " + cardText(picks[s]), 17, 168);
        label(faces, "FaceStyle", {x, 454, 0}, kSetNames[s], 15, 168, Color::bytes(220, 230, 220));
    }

    Node* backs = demo->addChild("Backs");
    for (int k = 0; k < CardSpriteHolder::kBacks; ++k) {
        const float x = 130 + k * 130;
        Card* card = makeCard(backs, nullptr, false);
        card->node().setName("Back" + std::to_string(k + 1));
        card->node().setLocalPosition({x, 360, 0});
        card->picture()->sprite = CardSpriteHolder::CardBackSprite.at(k);
        label(backs, "BackLabel", {x, 280, 0}, "Back " + std::to_string(k + 1), 17, 120);
    }

    Node* jokers = demo->addChild("Jokers");
    Card* printed = makeCard(jokers, values->add(CardValue::printedJoker()), true);
    printed->node().setName("PrintedJoker");
    printed->node().setLocalPosition({960, 360, 0});
    printed->ViewCard();
    label(jokers, "PrintedLabel", {960, 280, 0}, "Printed joker", 17, 140);
    CardValue* seven = values->add({3, 7});
    // Marked before ViewCard(), which has to find the mark to draw the badge.
    seven->setIsJoker(true);
    Card* wild = makeCard(jokers, seven, true);
    wild->node().setName("WildJoker");
    wild->node().setLocalPosition({1120, 360, 0});
    wild->ViewCard();
    label(jokers, "WildLabel", {1120, 280, 0}, "Wild joker 7H", 17, 140);

    // Groups as the hand shows them: overlapped cards over their stripes.
    auto* hand = demo->addChild("Hand")->add<DemoHand>();
    Node* holder = demo->addChild("HandCards");
    holder->setLocalPosition({640, 110, 0});
    holder->add<eng::HorizontalLayout>()->setSpacing(40);
    const char* groups[3] = {"4H 5H 6H", "4S JK 6S", "7C 7D 9S"};
    CardPool pool;
    for (const char* text : groups) {
        CardGroup* g = makeCardGroup(holder, hand);
        std::vector<Card*> cards;
        // The pool is local and goes when this function returns, so each parsed value is copied
        // into DemoValues and the card is made from the copy.
        for (CardValue* v : pool.parse(text, 5))
            cards.push_back(makeCard(holder, values->add(*v), true));
        g->addCards(cards);
        for (Card* c : g->group) c->ViewCard();
        // Listed only once it has cards: updateGroup() takes an empty group out of groupedCards
        // and destroys it.
        hand->groupedCards.push_back(g);
    }
    // Lays the row out at once, because the loop below reads each group's position to place its
    // label 88 units under it.
    holder->get<eng::HorizontalLayout>()->rebuild();
    for (CardGroup* g : hand->groupedCards)
        label(demo, "GroupLabel", g->node().position() + Vec3{0, -88, 0},
              std::string(meldName(g->meld)) + " " + std::to_string(g->points), 17, 200);
}

// --- the dealing check -------------------------------------------------------------------------

namespace {
// A seat that shows what it is dealt: face down while dealing, face up in dealing order once
// the hands are complete, with the badges of its wild jokers after the joker is turned.
struct StandInSeat : eng::Behaviour, TablePlayer {
    int seat = 0;
    eng::Label* caption = nullptr;
    std::vector<Card*> cards;
    eng::Subscription dealt, joker;

    // Called by Dealer::dealCards before the flight for this card starts, so the hand holds the
    // card, and the caption counts it, while the flying card is still on its way.
    void addCard(CardValue* cv) override {
        Card* c = makeCard(handCard, cv, false);
        c->setClickable(false);
        c->setDraggable(false);
        cards.push_back(c);
        refresh();
    }
    void refresh() {
        if (caption)
            caption->setText("Seat " + std::to_string(seat) +
                             (seat == Dealer::noOfPlayer ? " (you)" : "") +
                             (seat == Dealer::dealerPlyayerId ? " dealer" : "") + ": " +
                             std::to_string(cards.size()) + " cards");
    }
    void onEnable() override {
        dealt = Dealer::OnCardDealt.subscribe([this] {
            for (Card* c : cards) {
                c->isFaceUp = true;
                c->ViewCard();
            }
        });
        // Matches on rank alone: a turned 7H marks each seven in the hand, whatever its suit.
        // cardValue is read without a test because dealCards passes on no null values.
        joker = Dealer::OnJokerSelected.subscribe([this](const CardValue& cv) {
            for (Card* c : cards)
                if (c->cardValue->rank == cv.rank) {
                    c->cardValue->setIsJoker(true);
                    c->ViewCard();
                }
        });
    }
    void onDisable() override {
        dealt.reset();
        joker.reset();
    }
};

// Keeps the click subscriptions on the buttons' node, so they outlast the function that made them.
struct Subscriptions : eng::Behaviour {
    std::vector<eng::Subscription> keep;
};

struct DealDemoStart : eng::Behaviour {
    void start() override { Dealer::instance->DistributeToAll(); }
};

std::string passText(int players) {
    std::string s = "Each pass:";
    for (int seat : dealingPass(players)) {
        s += " " + std::to_string(seat);
        if (seat == players) s += " (you)";
    }
    return s;
}
}  // namespace

void buildDealDemo(Node& root) {
    Node* demo = root.addChild("DealDemo");
    DealerTable t = buildDealerTable(*demo);
    const int players = Dealer::noOfPlayer;

    label(t.root, "StockLabel", {560, 480, 0}, "Stock", 18, 100);
    label(t.root, "WasteLabel", {700, 480, 0}, "Waste", 18, 100);
    label(t.root, "JokerLabel", {460, 480, 0}, "Joker", 18, 100);
    label(demo, "Order", {640, 300, 0}, passText(players), 20, 500);

    // The human's seat along the bottom at hand size, the others along the top, smaller.
    Node* seats = demo->addChild("Seats");
    for (int seat = 1; seat <= players; ++seat) {
        Node* s = seats->addChild("Seat" + std::to_string(seat));
        const bool human = seat == players;
        const int others = players - 1;
        // The others share the top edge evenly: with four players, seats 1 to 3 stand at x = 320,
        // 640 and 960. The f suffix keeps the fraction that an integer 1280 / 3 would drop with
        // three players.
        const float x = human ? 640 : 1280.f * seat / (others + 1);
        s->setLocalPosition({x, human ? 100.f : 620.f, 0});
        Node* holder = s->addChild("handCard");
        // Spacing is the gap between neighbouring cards, so step minus width makes each card begin
        // kCardStep after the one before it, at the holder's scale.
        holder->add<eng::HorizontalLayout>()->setSpacing(CardGroup::kCardStep - Card::kWidth);
        holder->setLocalScale(human ? 1.f : (others == 3 ? 0.52f : 0.62f));
        auto* seatPart = s->add<StandInSeat>();
        seatPart->seat = seat;
        // addCard parents new cards here and the dealer's flights aim at it, so it must be set
        // before the deal begins.
        seatPart->handCard = holder;
        seatPart->caption = label(s, "Caption", {0, human ? 82.f : -60.f, 0}, "", 18, 300);
        seatPart->refresh();
        t.dealer->players[seat - 1] = seatPart;
    }

    // Reseat buttons: 2, 3 or 4 players, then the scene deals again.
    Node* buttons = demo->addChild("Buttons");
    buttons->add<Subscriptions>();
    for (int n = 2; n <= 4; ++n) {
        Node* b = buttons->addChild("Players" + std::to_string(n));
        b->setLocalPosition({1070.f + (n - 2) * 70.f, 300, 0});
        b->setSize({60, 40});
        b->add<eng::Picture>()->color =
            n == players ? Color::bytes(250, 190, 50) : Color::bytes(200, 200, 200);
        auto* button = b->add<eng::Button>();
        label(b, "Text", {0, 0, 0}, std::to_string(n) + "P", 18, 60, Color::black());
        // n is captured by value, since the loop variable is gone by the time of a click.
        // noOfPlayer is static, so the new number survives the reload and is read when the scene
        // is built again.
        buttons->get<Subscriptions>()->keep.push_back(button->onClick.subscribe([n] {
            Dealer::noOfPlayer = n;
            eng::Engine::current().loadScene(eng::Engine::current().sceneName());
        }));
    }
    // Flying cards above the seats.
    t.dealer->cardLayer = demo->addChild("Flights");
    // Added last, so that players, holders and the flight layer are in place whenever its start()
    // runs.
    demo->add<DealDemoStart>();
}

}  // namespace rummy
