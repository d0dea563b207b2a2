/*
 * Turns picture indexes into file names, and file names into paths under the card folder. A card
 * goes from suit and rank to one index, and that index yields both its short code and its face
 * file, so the two always agree. The name builders answer an index out of range with an empty
 * string and joined passes it on, which leaves callers one test for "no such picture".
 */
#include "art/card_art.h"

#include "engine/asset_paths.h"

namespace rummy {

namespace {

// Without this test a bad index would come back as the folder path with a bare slash, which no
// longer looks empty.
std::string joined(const std::string& file) {
    if (file.empty()) return {};
    std::string out = cardArtDir();
    out.push_back('/');
    return out.append(file);
}

std::string numbered(const char* stem, int k, int count) {
    if (k < 0 || k >= count) return {};
    std::string out(stem);
    out.append("_").append(std::to_string(k)).append(".png");
    return out;
}

}  // namespace

int cardArtIndex(int suit, int rank) {
    if (suit == 0) return kCardJokerFace;
    if (suit < 1 || suit > 4 || rank < 2 || rank > 14) return -1;
    // The queen of hearts, suit 3 and rank 12, gives 2 * 13 + 10 = 36.
    return (suit - 1) * 13 + (rank - 2);
}

std::string cardFaceCode(int index) {
    if (index < 0 || index >= kCardFacesPerSet) return {};
    if (index == kCardJokerFace) return "JK";
    static const char* const kRanks[13] = {"2", "3",  "4", "5", "6", "7", "8",
                                           "9", "10", "J", "Q", "K", "A"};
    static const char kSuits[4] = {'C', 'D', 'H', 'S'};
    // Index 36 splits into 36 % 13 = 10, "Q", and 36 / 13 = 2, 'H'. The joker has to be answered
    // before this, since 52 / 13 = 4 lies past kSuits.
    std::string code(kRanks[index % 13]);
    code.push_back(kSuits[index / 13]);
    return code;
}

std::string cardFaceFile(int set, int index) {
    if (set < 0 || set >= kCardFaceSets || index < 0 || index >= kCardFacesPerSet) return {};
    std::string out = "face_";
    out.append(std::to_string(set)).append("/");
    // Two digits keep names in index order when sorted: index 5 of set 3 is "face_3/05_7C.png".
    if (index < 10) out.push_back('0');
    out.append(std::to_string(index)).append("_").append(cardFaceCode(index)).append(".png");
    return out;
}

std::string cardBackFile(int k) {
    return numbered("back", k, kCardBacks);
}
std::string cardTableFile(int k) {
    return numbered("table", k, kCardTables);
}
std::string cardBackgroundFile(int k) {
    return numbered("background", k, kCardBackgrounds);
}
std::string jokerBadgeFile() {
    return "joker_badge.png";
}
std::string cardManifestFile() {
    return "manifest.json";
}
std::string cardContactSheetFile() {
    return "contact_sheet.png";
}

std::string cardArtDir() {
    // Only the folder comes from outside; every file name below it is built from checked indexes,
    // so no outside text reaches a path beyond this prefix.
    return eng::AssetPaths::assetsDir() + "/cards";
}

std::string cardFacePath(int set, int index) {
    return joined(cardFaceFile(set, index));
}
std::string cardBackPath(int k) {
    return joined(cardBackFile(k));
}
std::string cardTablePath(int k) {
    return joined(cardTableFile(k));
}
std::string cardBackgroundPath(int k) {
    return joined(cardBackgroundFile(k));
}
std::string jokerBadgePath() {
    return joined(jokerBadgeFile());
}

}  // namespace rummy
