#pragma once
// Card pictures under the player's chosen theme.
//
// CardSpriteHolder keeps every theme picture: seven face sets of 53 pictures (clubs 2..A,
// diamonds, hearts, spades, then the printed joker), the card backs, the tables and the
// wild-joker badge. Pictures are the files tools/gen_art makes (card_art.h), loaded the first
// time they are asked for and kept for the run, so every scene shares them. CardModel turns card
// values into pictures of the chosen theme.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "art/card_art.h"
#include "engine/node.h"
#include "engine/render_list.h"
#include "rules/card_value.h"

namespace rummy {

// A list of pictures made on first use.
class LazySprites {
  public:
    LazySprites(int count, std::function<eng::SpritePtr(int)> make);
    int size() const { return static_cast<int>(sprites_.size()); }
    // The picture at `index`; nullptr outside the list. The reference lasts as long as the list.
    const eng::SpritePtr& at(int index) const {
        if (index < 0 || index >= size()) return kNone;
        if (!sprites_[index]) load(index);
        return sprites_[index];
    }
    int loadedCount() const;

  private:
    static const eng::SpritePtr kNone;
    void load(int index) const;
    mutable std::vector<eng::SpritePtr> sprites_;
    std::function<eng::SpritePtr(int)> make_;
};

class CardSpriteHolder : public eng::Behaviour {
  public:
    static constexpr int kFaceSets = kCardFaceSets;
    static constexpr int kFacesPerSet = kCardFacesPerSet;
    static constexpr int kBacks = kCardBacks;
    static constexpr int kTables = kCardTables;

    static CardSpriteHolder* instance;

    // The chosen theme indexes, copied from the preferences when the holder is created; the
    // themes shop writes them too, so a change shows on the next lookup.
    static inline int cardFace = 0;
    static inline int cardBack = 0;
    static inline int background = 0;

    // The seven face sets; _1 is the classic set every unknown index falls back to.
    static const LazySprites CardFaceSprite_1, CardFaceSprite_2, CardFaceSprite_3, CardFaceSprite_4,
        CardFaceSprite_5, CardFaceSprite_6, CardFaceSprite_7;
    static const LazySprites CardBackSprite;
    static const LazySprites tableSprite;

    // The face set for cardFace: 1 gives set 2, ..., 6 gives set 7; 0 and any other value set 1.
    static const LazySprites& GetFaceSprite();
    static const LazySprites& faceSet(int n);  // n = 1..7; set 1 outside
    // The back at index cardBack (the first back for an index outside the list).
    static eng::SpritePtr GetBackSprite();
    // The table at the index of the preference "table", read at each call (the first table for
    // an index outside the list).
    static eng::SpritePtr getTableSprite();
    static eng::SpritePtr jokerBadge();

  protected:
    void awake() override;
    void onDestroy() override;
};

class CardModel : public eng::Behaviour {
  public:
    static CardModel* instance;

    // The face set and back of the chosen theme, taken when the model starts and kept for the
    // life of the scene (taken at the first lookup if one comes earlier).
    const LazySprites* cardFaces = nullptr;
    eng::SpritePtr cardBack;

    // The face of a card: index 52 for suit 0, clubs 0..12, diamonds 13..25, hearts 26..38,
    // spades 39..51; nullptr for a suit outside 0..4.
    // References into the kept pictures: a card shown again copies no owner count.
    const eng::SpritePtr& getCardFace(int suite, int rank) {
        if (!cardFaces) take();
        // A rank outside 2..14 names no card of a suit (the index rule would land on a
        // neighbour).
        if (suite != kJokerSuit && (rank < 2 || rank > kAce)) return kNoFace;
        const int index = cardFaceIndex(suite, rank);
        return index < 0 ? kNoFace : cardFaces->at(index);
    }
    const eng::SpritePtr& getCardBack() {
        if (!cardFaces) take();
        return cardBack;
    }
    static std::string getSuit(int i);
    static std::string getRank(int i);

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    static const eng::SpritePtr kNoFace;
    void take();
};

}  // namespace rummy
