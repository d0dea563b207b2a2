#pragma once
// Where the generated card pictures live and what each file is called.
// tools/gen_art writes the files under these names; the game and the tests read them back.
// Everything here is plain string work: no engine, no file access.
#include <string>

namespace rummy {

// Counts and sizes of the generated pictures (pixels, drawn at twice the logical size).
inline constexpr int kCardFaceSets = 7;
inline constexpr int kCardFacesPerSet = 53;  // 52 cards, then the printed joker
inline constexpr int kCardJokerFace = 52;
inline constexpr int kCardBacks = 6;
inline constexpr int kCardTables = 5;
inline constexpr int kCardBackgrounds = 5;
inline constexpr int kCardWidth = 180;
inline constexpr int kCardHeight = 252;
inline constexpr int kSceneArtWidth = 1280;  // tables and backgrounds
inline constexpr int kSceneArtHeight = 720;
inline constexpr int kJokerBadgeSize = 64;

// Index of a card in a face set (checked, for files): clubs 2..A (0-12), diamonds (13-25), hearts (26-38),
// spades (39-51), the printed joker 52 for suit 0 whatever the rank. -1 when the suit is outside
// 0..4 or the rank outside 2..14 for a suit 1..4.
int cardArtIndex(int suit, int rank);

// Short code of a face index: "2C", "10D", "QH", "AS", "JK"; empty outside 0..52.
std::string cardFaceCode(int index);

// File names relative to the card folder; empty when an index is out of range.
std::string cardFaceFile(int set, int index);  // "face_3/36_QH.png"
std::string cardBackFile(int k);               // "back_2.png"
std::string cardTableFile(int k);              // "table_0.png"
std::string cardBackgroundFile(int k);         // "background_1.png"
std::string jokerBadgeFile();                  // "joker_badge.png"
std::string cardManifestFile();                // "manifest.json"
std::string cardContactSheetFile();            // "contact_sheet.png"

// The card folder: eng::AssetPaths::assetsDir() + "/cards".
std::string cardArtDir();

// Full paths: cardArtDir() + "/" + the file name; empty when an index is out of range.
std::string cardFacePath(int set, int index);
std::string cardBackPath(int k);
std::string cardTablePath(int k);
std::string cardBackgroundPath(int k);
std::string jokerBadgePath();

}  // namespace rummy
