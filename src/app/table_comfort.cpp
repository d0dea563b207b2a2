#include "app/table_comfort.h"

#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "store/user_prefs.h"
#include "table/user.h"

namespace rummy {
namespace {
using eng::Node;

// What the left-handed layout moves, by path under "Game": the player's controls (not the two
// draw controls, which lie over the piles), the seat, the two sequence indicators and the row
// of the hand (a little off the middle, away from the indicators).
constexpr const char* kMirrored[] = {"Buttons/Declare", "Buttons/Group", "Buttons/Discard",
                                     "Buttons/Sort",    "Buttons/Undo",  "Buttons/HintButton",
                                     "Buttons/Drop",
                                     "Player",          "PureSeq",       "SecondSeq",
                                     "HandCards/handCard"};

// Remembers each mirrored object's place as built, so the layout turns back exactly.
class Mirror final : public eng::Behaviour {
  public:
    void apply(bool on) {
        Node* game = node().parent();
        if (!game) return;
        if (!kept_) {
            for (const char* path : kMirrored)
                if (Node* n = game->find(path)) built_.push_back({eng::NodeRef(n), n->position()});
            kept_ = true;
        }
        for (auto& [ref, at] : built_)
            if (Node* n = ref.get())
                n->setPosition(on ? eng::Vec3{eng::Engine::kWidth - at.x, at.y, at.z} : at);
        // An indicator's caption reads away from the hand: beside its glyph on the other side.
        if (on != mirrored_)
            for (const char* name : {"PureSeq", "SecondSeq"})
                if (Node* row = game->find(name))
                    if (Node* caption = row->find("Caption")) {
                        const eng::Vec3 p = caption->localPosition();
                        caption->setLocalPosition({-p.x, p.y, p.z});
                        if (auto* l = caption->get<eng::Label>())
                            l->align = on ? eng::Align::Right : eng::Align::Left;
                    }
        mirrored_ = on;
    }

  private:
    struct Place {
        eng::NodeRef node;
        eng::Vec3 at;
    };
    std::vector<Place> built_;
    bool kept_ = false;
    bool mirrored_ = false;
};

Node* currentGame() {
    return eng::Engine::current().findPath("Game");
}

void applyLarge(bool on) {
    if (User* u = User::instance) {
        u->cardScale = on ? User::kLargeCardScale : 1.f;
        u->adjustSpacing();
    }
}

void applyLeft(Node& game, bool on) {
    Node* holder = game.find("Comfort");
    if (!holder) {
        if (!on) return;  // never mirrored: nothing to put back
        holder = game.addChild("Comfort");
        holder->add<Mirror>();
    }
    holder->get<Mirror>()->apply(on);
}
}  // namespace

bool largeCardsOn() { return eng::Prefs::global().getInt(PrefKeys::LargeCards) == 1; }
bool leftHandedOn() { return eng::Prefs::global().getInt(PrefKeys::LeftHanded) == 1; }

void setLargeCards(bool on) {
    eng::Prefs::global().setInt(PrefKeys::LargeCards, on ? 1 : 0);
    applyLarge(on);
}

void setLeftHanded(bool on) {
    eng::Prefs::global().setInt(PrefKeys::LeftHanded, on ? 1 : 0);
    if (Node* game = currentGame()) applyLeft(*game, on);
}

void applyTableComfort(Node& game) {
    if (largeCardsOn()) applyLarge(true);
    if (leftHandedOn()) applyLeft(game, true);
}

}  // namespace rummy
