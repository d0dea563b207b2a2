#pragma once
// Where the generated avatars and table pieces live, what each file is called and how big it is.
// tools/gen_art (gen_ui) draws them under these names and sizes; the game and the tests read them.
// Everything is drawn at twice the logical size of a 1280 × 720 screen: a piece of W × H pixels
// is meant to be shown at W/2 × H/2 units. Plain string work, like art/card_art.h.
#include <string>

namespace rummy {

inline constexpr int kUiArtScale = 2;  // pixels per logical unit

// ---------------------------------------------------------------- avatars

// The built-in avatars: round portraits, clear outside the circle. The player chooses among
// 0..3; the computer opponents get 4..kAvatarCount−1.
inline constexpr int kAvatarCount = 16;
inline constexpr int kAvatarSize = 256;  // 128 × 128 logical

int avatarCount();
std::string avatarFile(int i);        // "avatars/avatar_07.png"; empty outside 0..count−1
std::string avatarPlaceholderFile();  // "avatars/avatar_none.png": the no-picture silhouette
std::string avatarPath(int i);        // cardArtDir() + "/" + the file; empty out of range
std::string avatarPlaceholderPath();

// ---------------------------------------------------------------- table pieces

enum class UiPiece : int {
    // Rounded buttons, blank for a label. Their middle columns are all alike, so they stretch
    // across without changing their ends.
    ButtonGreen,  // primary
    ButtonGold,
    ButtonBlue,
    ButtonRed,
    ButtonGrey,  // disabled
    // Round icon buttons.
    IconSoundOn,
    IconSoundOff,
    IconSettings,
    IconBack,
    IconInfo,
    IconClose,
    // The seats.
    TurnMarker,  // glowing ring round an avatar drawn at kAvatarSize (same scale, same centre)
    SeatPlate,   // dark plate for an opponent's name and points, under the avatar
    // The player's hand.
    SequenceDone,     // green check-circle
    SequencePending,  // a yellow ring with three dots: not yet
    SequenceGlyph,    // the ring with the dots in white, to be tinted
    GroupStripe,      // white bar under a group, to be tinted
    AddHere,          // pill with "+ ADD HERE"
    AddHereBlank,     // the same pill with the "+" only, for a translated label
    // The end of a game.
    DeclaredBanner,       // ribbon reading "DECLARED!"
    DeclaredBannerBlank,  // the same ribbon, empty, for a name
    ScoreBoardPanel,      // large panel with a header band
    ScoreRow,
    ScoreRowWinner,
    WinnerRing,  // ring and crown round an avatar drawn at kAvatarSize (same scale, same centre)
    // The table.
    Coin,
    StockPlate,      // shadow plate under the stock pile
    DiscardOutline,  // dashed drop area for the waste pile
    // Panels.
    PopupPanel,  // warning and rate-us prompts
    MeldInfoPanel,
    Toast,
    WarningSign,
    RateStar,
    RateStarEmpty,
    // The main menu.
    IconPlus,  // round icon buttons to raise and lower a stake
    IconMinus,
    IconExit,   // leave the app
    IconStar,   // rate the app
    MenuPanel,  // headed panel for the table chooser and the fixed tables
    TableRow,   // one row of a list on a menu panel
    Count
};
inline constexpr int kUiPieceCount = int(UiPiece::Count);

// Sizes in pixels; halve them for logical units.
inline constexpr int kButtonWidth = 320, kButtonHeight = 110;  // 160 × 55
inline constexpr int kButtonCapWidth = 56;   // each end that must not stretch (28 logical)
inline constexpr int kIconButtonSize = 112;  // 56
inline constexpr int kTurnMarkerSize = 320;  // 160, for a 128 avatar
inline constexpr int kSeatPlateWidth = 300, kSeatPlateHeight = 104;      // 150 × 52
inline constexpr int kSequenceIconSize = 64;                             // 32
inline constexpr int kGroupStripeWidth = 240, kGroupStripeHeight = 16;   // 120 × 8
inline constexpr int kAddHereWidth = 220, kAddHereHeight = 72;           // 110 × 36
inline constexpr int kBannerWidth = 800, kBannerHeight = 240;            // 400 × 120
inline constexpr int kScoreBoardWidth = 1960, kScoreBoardHeight = 1200;  // 980 × 600
inline constexpr int kScoreBoardHeaderHeight = 150;                      // 75, the title band
inline constexpr int kScoreRowWidth = 1840, kScoreRowHeight = 200;       // 920 × 100
inline constexpr int kWinnerRingSize = 384;  // 192, for a 128 avatar; the crown above it
inline constexpr int kCoinSize = 96;         // 48
inline constexpr int kStockPlateWidth = 224, kStockPlateHeight = 296;          // 112 × 148
inline constexpr int kDiscardOutlineWidth = 204, kDiscardOutlineHeight = 276;  // 102 × 138
inline constexpr int kPopupWidth = 1040, kPopupHeight = 640;                   // 520 × 320
inline constexpr int kPopupHeaderHeight = 110;                                 // 55
inline constexpr int kMeldInfoWidth = 800, kMeldInfoHeight = 440;              // 400 × 220
inline constexpr int kMeldInfoHeaderHeight = 80;                               // 40
inline constexpr int kToastWidth = 760, kToastHeight = 84;                     // 380 × 42
inline constexpr int kWarningSignSize = 128;                                   // 64
inline constexpr int kRateStarSize = 96;                                       // 48
inline constexpr int kMenuPanelWidth = 1120, kMenuPanelHeight = 1000;          // 560 × 500
inline constexpr int kMenuPanelHeaderHeight = 110;                             // 55
inline constexpr int kTableRowWidth = 1040, kTableRowHeight = 136;             // 520 × 68

struct UiSize {
    int width = 0, height = 0;
};
// Pixel size of a piece; {0, 0} for a value outside the list.
UiSize uiPieceSize(UiPiece p);
// Short stable name, also the file stem: "button_green", "turn_marker"; empty outside the list.
std::string uiPieceId(UiPiece p);
std::string uiPieceFile(UiPiece p);  // "ui/button_green.png"
std::string uiPiecePath(UiPiece p);  // cardArtDir() + "/" + the file

std::string uiManifestFile();  // "ui_manifest.json"
std::string uiSheetFile();     // "ui_sheet.png": every avatar and piece on one picture

}  // namespace rummy
