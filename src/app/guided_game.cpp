#include "app/guided_game.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/prepared_deal.h"
#include "art/ui_shapes.h"
#include "engine/engine.h"
#include "rules/notation.h"
#include "rules/seats.h"
#include "services/localization_manager.h"
#include "services/scene_controller.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/card_group.h"
#include "table/score_board.h"
#include "table/user.h"
#include "ui/kit.h"

namespace rummy {
namespace {
using eng::Node;
using eng::Vec2;

// The lesson's deal: 13 cards, the first card of the stock (the player's draw) and the joker
// turned. With the 9 as joker the 9C stands in for the 9S; the KD drawn finishes J-Q-K of
// diamonds, and the 2C is the card put down with the declaration.
constexpr const char* kDeal = "3H 4H 5H 7S 8S 9C 10S KC KS KH JD QD 2C KD 9D";
// The cards of each grouping step, and the one left to declare with.
struct Meld {
    GuideStep step;
    const char* cards;
};
constexpr Meld kMelds[] = {{GuideStep::Pure, "3H 4H 5H"},
                           {GuideStep::Joker, "7S 8S 9C 10S"},
                           {GuideStep::Set, "KC KS KH"},
                           {GuideStep::Run, "JD QD KD"}};
constexpr const char* kLastCard = "2C";

bool& guidedAsked() {
    static bool asked = false;
    return asked;
}

std::vector<std::string> words(const char* s) {
    std::vector<std::string> out;
    std::string w;
    for (const char* p = s;; ++p) {
        if (*p == ' ' || *p == 0) {
            if (!w.empty()) out.push_back(w);
            w.clear();
            if (!*p) break;
        } else {
            w += *p;
        }
    }
    return out;
}

const char* textKey(GuideStep s) {
    switch (s) {
        case GuideStep::Intro: return "guide.intro";
        case GuideStep::Draw: return "guide.draw";
        case GuideStep::Pure: return "guide.pure";
        case GuideStep::Joker: return "guide.joker";
        case GuideStep::Set: return "guide.set";
        case GuideStep::Run: return "guide.run";
        case GuideStep::Declare: return "guide.declare";
        case GuideStep::Done: return "guide.done";
        case GuideStep::OnYourOwn: return "guide.own";
    }
    return "guide.intro";
}

const eng::Color kRing = ui::kGold;
constexpr float kPad = 12;  // clear of the controls' own gold frames

class Guide final : public eng::Behaviour {
  public:
    Node* bubble = nullptr;
    eng::Label* text = nullptr;
    eng::Label* stepText = nullptr;
    eng::Label* tip = nullptr;
    Node* next = nullptr;
    Node* skip = nullptr;
    Node* menu = nullptr;  // in place of Skip once the lesson is over
    Node* ring = nullptr;
    Node* blocker = nullptr;  // over the open pile while the draw is taught
    GuideStep step() const { return step_; }
    void pastIntro() { introDone_ = true; }

  protected:
    void start() override {
        if (User* u = User::instance)
            moveSub_ = u->onMove.subscribe([this](char m) {
                if (m == 'S' || m == 'W') drawn_ = true;
                if (m == 'D') onYourOwn_ = true;  // a discard plays past the lesson's deal
                if (m == 'C') declared_ = true;
            });
        show();
    }
    void update() override { show(); }

  private:
    // The player's card objects named `cards`, in that order (null for one not in the hand).
    static std::vector<Card*> cardsOf(const User& u, const char* cards) {
        std::vector<Card*> out;
        for (const std::string& w : words(cards)) {
            Card* found = nullptr;
            for (Card* c : u.cardsObj)
                if (c->cardValue && cardName(*c->cardValue) == w &&
                    std::find(out.begin(), out.end(), c) == out.end()) {
                    found = c;
                    break;
                }
            out.push_back(found);
        }
        return out;
    }
    // A group of exactly these cards.
    static bool grouped(const User& u, const std::vector<Card*>& cards) {
        for (const CardGroup* g : u.groupedCards) {
            if (!g || !g->cardHolder) continue;
            std::vector<Card*> in;
            for (const auto& c : g->cardHolder->children())
                if (Card* card = c->get<Card>(); card && !c->pendingDestroy()) in.push_back(card);
            if (in.size() != cards.size()) continue;
            if (std::all_of(cards.begin(), cards.end(), [&](Card* c) {
                    return c && std::find(in.begin(), in.end(), c) != in.end();
                }))
                return true;
        }
        return false;
    }

    // The step the hand is at, and the control the ring points at.
    GuideStep current(const User& u, Node*& target) const {
        target = nullptr;
        if (!introDone_) return GuideStep::Intro;
        if (declared_ || u.declared) return GuideStep::Done;
        if (onYourOwn_) return GuideStep::OnYourOwn;
        if (!drawn_) {
            if (u.newCardButton) target = &u.newCardButton->node();
            return GuideStep::Draw;
        }
        for (const Meld& m : kMelds) {
            const std::vector<Card*> cards = cardsOf(u, m.cards);
            if (grouped(u, cards)) continue;
            target = selectionTarget(u, cards, u.GroupCardButton);
            return m.step;
        }
        target = selectionTarget(u, cardsOf(u, kLastCard), u.declareButton);
        return GuideStep::Declare;
    }

    // A selected card that is not wanted (a tap puts it back), else a wanted one not yet
    // selected, else the button that does the step.
    static Node* selectionTarget(const User& u, const std::vector<Card*>& want, eng::Button* then) {
        for (Card* c : u.selectedCards)
            if (std::find(want.begin(), want.end(), c) == want.end()) return &c->node();
        for (Card* c : want)
            if (c && !u.isSelected(c)) return &c->node();
        return then ? &then->node() : nullptr;
    }

    void show() {
        User* u = User::instance;
        if (!u) return;
        Node* target = nullptr;
        const GuideStep s = current(*u, target);
        if (s != step_ || !shown_) {
            step_ = s;
            shown_ = true;
            text->setText(LocalizationManager::Text(textKey(s)));
            const int n = static_cast<int>(s);
            const bool counted = s != GuideStep::OnYourOwn;
            stepText->node().setActive(counted);
            if (counted)
                stepText->setText(LocalizationManager::Format(
                    "guide.step", {std::to_string(n + 1), std::to_string(static_cast<int>(GuideStep::Done) + 1)}));
            next->setActive(s == GuideStep::Intro);
            const bool over = s == GuideStep::Done || s == GuideStep::OnYourOwn;
            skip->setActive(!over);
            menu->setActive(over);
            blocker->setActive(s == GuideStep::Draw);
        }
        // Out of the way of the score board, which has its own ways on.
        const bool board = scoreBoardShown();
        if (bubble->activeSelf() == board) bubble->setActive(!board);
        const bool unwanted = target && target->get<Card>() && u->isSelected(target->get<Card>());
        tip->node().setActive(unwanted);
        placeRing(target && target->activeInHierarchy() && !board ? target : nullptr);
    }

    static bool scoreBoardShown() {
        const ScoreBoard* b = ScoreBoard::instance;
        return b && b->scoreBoard && b->scoreBoard->activeInHierarchy();
    }

    void placeRing(Node* target) {
        if (ring->activeSelf() != (target != nullptr)) ring->setActive(target != nullptr);
        if (!target) return;
        Vec2 size;
        eng::Vec3 at;
        if (Card* c = target->get<Card>(); c && c->card_image) {
            // The part of the card its neighbour leaves uncovered, lifted with its selection.
            bool last = true;
            if (CardGroup* g = c->group(); g && g->cardHolder && g->cardHolder->childCount())
                last = g->cardHolder->child(g->cardHolder->childCount() - 1) == &c->node();
            const float w = last ? Card::kWidth : CardGroup::kCardStep;
            size = {w + 2 * kPad, Card::kHeight + 2 * kPad};
            at = c->card_image->position();
            at.x += -Card::kWidth / 2 + w / 2;
        } else {
            size = target->size() + Vec2{2 * kPad, 2 * kPad};
            at = target->position();
        }
        // A slow beat, so the eye finds it.
        const float beat = 0.5f + 0.5f * std::sin(static_cast<float>(eng::Time::realtimeSinceStartup()) * 5);
        if (size.x != ringSize_.x || size.y != ringSize_.y) {
            ringSize_ = size;
            ring->get<eng::Picture>()->sprite =
                ui::panel(static_cast<int>(size.x), static_cast<int>(size.y),
                          {eng::Color::clear(), eng::Color::clear(), 14, 6, kRing});
        }
        ring->get<eng::Picture>()->color = eng::Color{1, 1, 1, 0.35f + 0.65f * beat};
        ring->setLocalScale(1 + 0.06f * beat);
        ring->setSize(size);
        ring->setPosition({at.x, at.y, 0});
    }

    GuideStep step_ = GuideStep::Intro;
    bool shown_ = false;
    bool introDone_ = false;
    bool drawn_ = false;
    bool declared_ = false;
    bool onYourOwn_ = false;
    Vec2 ringSize_{0, 0};
    eng::Subscription moveSub_;
};
}  // namespace

void startGuidedGame() {
    std::vector<CardValue> cards;
    for (const std::string& w : words(kDeal))
        if (auto cv = parseCard(w)) cards.push_back(*cv);
    std::string error;
    Seats::noOfPlayer = 2;
    auto deck = dealWithHand(cards, 2, error);
    if (!deck) return;  // the deal above is fixed; it cannot fail
    BoardManager::preparedDeck = std::move(*deck);
    guidedAsked() = true;
    SceneController::Load(SceneController::GAME);
}

bool takeGuidedGame() {
    const bool asked = guidedAsked();
    guidedAsked() = false;
    return asked;
}

void addGuideParts(Node& game) {
    using eng::Color;
    Node* root = ui::node(&game, "Guide", {0, 0, 0});
    // Over the table and its hand, under the settings panel and its quit confirmation.
    if (Node* settings = game.find("Settings")) root->setSiblingIndex(settings->siblingIndex());
    auto* guide = root->add<Guide>();
    auto* keep = root->add<ui::Keep>();

    guide->blocker = ui::node(root, "OpenPileShut", {0, 0, 0}, {110, 150});
    ui::picture(guide->blocker, nullptr, Color::clear(), true);
    if (User* u = User::instance; u && u->faceupCardButton)
        guide->blocker->setPosition(u->faceupCardButton->node().position());
    guide->blocker->setActive(false);

    guide->ring = ui::node(root, "Ring", {0, 0, 0}, {10, 10});
    ui::picture(guide->ring, nullptr);
    guide->ring->setActive(false);

    // The bubble on the felt left of the piles, clear of the hand and the buttons.
    constexpr Vec2 kSize{390, 230};
    Node* bubble = ui::node(root, "Bubble", {250, 490, 0}, kSize);
    ui::picture(bubble,
                ui::panel(static_cast<int>(kSize.x), static_cast<int>(kSize.y),
                          {Color::bytes(14, 44, 34, 245), Color::bytes(8, 28, 22, 245), 16, 3, ui::kGold}),
                Color::white(), true);
    guide->bubble = bubble;
    ui::keyedText(bubble, "Title", {-50, 88, 0}, {250, 32}, "guide.title", 20, ui::kGold, true,
                  ui::Room::Fixed, eng::Align::Left);
    guide->stepText = ui::text(bubble, "Step", {135, 88, 0}, {90, 28}, "", 16, ui::kSoft, false,
                               eng::Align::Right);
    guide->text = ui::text(bubble, "Text", {0, 8, 0}, {356, 124}, "", 17, ui::kCream, false,
                           eng::Align::Left);
    guide->text->wrap = true;
    guide->tip = ui::keyedText(bubble, "Tip", {0, -58, 0}, {356, 24}, "guide.unselect", 15,
                               ui::kGold, false, ui::Room::Fixed, eng::Align::Left);
    guide->tip->node().setActive(false);
    eng::Button* next = ui::button(bubble, "Next", {110, -88, 0}, UiPiece::ButtonGreen,
                                   "guide.next", 18, {130, 42});
    guide->next = &next->node();
    ui::clicks(next, keep, [guide] { guide->pastIntro(); });
    eng::Button* skip = ui::button(bubble, "Skip", {-110, -88, 0}, UiPiece::ButtonRed,
                                   "guide.skip", 18, {130, 42});
    guide->skip = &skip->node();
    ui::clicks(skip, keep, [] { SceneController::Load(SceneController::MAINMENU); });
    eng::Button* menu = ui::button(bubble, "Menu", {-110, -88, 0}, UiPiece::ButtonBlue,
                                   "guide.menu", 18, {130, 42});
    guide->menu = &menu->node();
    guide->menu->setActive(false);
    ui::clicks(menu, keep, [] { SceneController::Load(SceneController::MAINMENU); });
}

}  // namespace rummy
