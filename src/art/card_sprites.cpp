/*
 * Supplies the pictures for card faces, backs, tables and the joker badge, from the generated
 * files or from drawings made in code. Each group is a LazySprites, which holds empty slots and a
 * maker that fills one slot at a time. CardSpriteHolder copies the player's choices from the
 * preferences in awake, and CardModel picks up the matching face set and back in start, so the
 * holder must have awoken by then.
 */
#include "art/card_sprites.h"

#include <filesystem>
#include <string>

#include "art/card_art.h"
#include "art/stand_in_art.h"
#include "engine/later_files.h"
#include "rules/card_value.h"
#include "store/user_prefs.h"

namespace rummy {

// No picture is made here: `count` empty slots are set up and the maker is kept for load to call.
LazySprites::LazySprites(int count, std::function<eng::SpritePtr(int)> make)
    : sprites_(count), make_(std::move(make)) {}

const eng::SpritePtr LazySprites::kNone;
const eng::SpritePtr CardModel::kNoFace;

// Does no range check, so the index must lie inside the list. A second call for the same slot
// makes its picture again.
void LazySprites::load(int index) const {
    sprites_[index] = make_(index);
}

// Counts the filled slots; one whose maker gave null still counts as not loaded.
int LazySprites::loadedCount() const {
    int n = 0;
    for (auto& s : sprites_) n += s != nullptr;
    return n;
}

namespace {
// The generated picture when its file is there or still coming (the browser's later load; sizes
// known, so nothing is decoded until the renderer first draws it); otherwise the same picture
// drawn in code, so a tree without the generated files still shows every card.
eng::SpritePtr artOr(const std::string& name, const std::string& path, int w, int h,
                     eng::SpritePtr (*standIn)(int, int), int a, int b) {
    // With an error code a failed file check answers false instead of throwing, and the drawn
    // picture is used.
    std::error_code ec;
    if (!path.empty() &&
        (std::filesystem::is_regular_file(path, ec) || eng::laterFiles().coming))
        return eng::Sprite::fromFile(name, path, w, h);
    // standIn is a plain function pointer, so the lambdas passed for it can capture nothing; the
    // set or index reaches them through a and b.
    return standIn(a, b);
}

// Sets count from 0 here. The set is captured by value because the maker runs long after this
// call; set 2, index 36 is named "face_2_QH".
LazySprites faceSetOf(int set) {
    return LazySprites(CardSpriteHolder::kFacesPerSet, [set](int i) {
        return artOr("face_" + std::to_string(set) + "_" + cardFaceCode(i), cardFacePath(set, i),
                     kCardWidth, kCardHeight, standin::face, set, i);
    });
}
}  // namespace

// The member names count from 1 and the sets from 0, so CardFaceSprite_3 draws on set 2.
const LazySprites CardSpriteHolder::CardFaceSprite_1 = faceSetOf(0);
const LazySprites CardSpriteHolder::CardFaceSprite_2 = faceSetOf(1);
const LazySprites CardSpriteHolder::CardFaceSprite_3 = faceSetOf(2);
const LazySprites CardSpriteHolder::CardFaceSprite_4 = faceSetOf(3);
const LazySprites CardSpriteHolder::CardFaceSprite_5 = faceSetOf(4);
const LazySprites CardSpriteHolder::CardFaceSprite_6 = faceSetOf(5);
const LazySprites CardSpriteHolder::CardFaceSprite_7 = faceSetOf(6);
const LazySprites CardSpriteHolder::CardBackSprite(kBacks, [](int k) {
    return artOr(
        "back_" + std::to_string(k), cardBackPath(k), kCardWidth, kCardHeight,
        [](int k, int) { return standin::back(k); }, k, 0);
});
const LazySprites CardSpriteHolder::tableSprite(kTables, [](int k) {
    return artOr(
        "table_" + std::to_string(k), cardTablePath(k), kSceneArtWidth, kSceneArtHeight,
        [](int k, int) { return standin::table(k); }, k, 0);
});

CardSpriteHolder* CardSpriteHolder::instance = nullptr;

void CardSpriteHolder::awake() {
    // An instance that fails to claim the place leaves the shared choices alone.
    if (!eng::SingleInstance<CardSpriteHolder>::claim(this)) return;
    cardFace = UserPrefs::CardFace;
    cardBack = UserPrefs::CardBack;
    background = UserPrefs::Background;
}

void CardSpriteHolder::onDestroy() {
    eng::SingleInstance<CardSpriteHolder>::release(this);
}

// Takes 1 to 7; any other number gives the first set.
const LazySprites& CardSpriteHolder::faceSet(int n) {
    switch (n) {
        case 2:
            return CardFaceSprite_2;
        case 3:
            return CardFaceSprite_3;
        case 4:
            return CardFaceSprite_4;
        case 5:
            return CardFaceSprite_5;
        case 6:
            return CardFaceSprite_6;
        case 7:
            return CardFaceSprite_7;
        default:
            return CardFaceSprite_1;
    }
}

const LazySprites& CardSpriteHolder::GetFaceSprite() {
    // Theme 0 is the classic set; themes 1..6 are the sets after it.
    return (cardFace >= 1 && cardFace <= 6) ? faceSet(cardFace + 1) : CardFaceSprite_1;
}

eng::SpritePtr CardSpriteHolder::GetBackSprite() {
    // An index the list does not hold (a damaged or foreign preference) shows the first back
    // rather than no card at all.
    if (auto s = CardBackSprite.at(cardBack)) return s;
    return CardBackSprite.at(0);
}

eng::SpritePtr CardSpriteHolder::getTableSprite() {
    // Reads the preference at each call, unlike the back, which uses the value copied in awake.
    if (auto s = tableSprite.at(UserPrefs::Tabel)) return s;
    return tableSprite.at(0);
}

eng::SpritePtr CardSpriteHolder::jokerBadge() {
    // Chosen on the first call and kept from then on.
    static const eng::SpritePtr badge = artOr(
        "joker_badge", jokerBadgePath(), kJokerBadgeSize, kJokerBadgeSize,
        [](int, int) { return standin::jokerBadge(); }, 0, 0);
    return badge;
}

// --- CardModel ---------------------------------------------------------------------------------

CardModel* CardModel::instance = nullptr;

void CardModel::awake() {
    eng::SingleInstance<CardModel>::claim(this);
}
void CardModel::start() {
    take();
}
void CardModel::onDestroy() {
    eng::SingleInstance<CardModel>::release(this);
}

// Takes the choices as they are now; after a change of theme it has to run again for this model to
// follow.
void CardModel::take() {
    cardFaces = &CardSpriteHolder::GetFaceSprite();
    cardBack = CardSpriteHolder::GetBackSprite();
}

std::string CardModel::getSuit(int i) {
    // The rummy:: prefix is needed: without it the member would call itself without end.
    return rummy::getSuit(i);
}
std::string CardModel::getRank(int i) {
    return rummy::getRank(i);
}

}  // namespace rummy
