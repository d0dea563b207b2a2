/*
 * Maps piece and avatar numbers to ids, pixel sizes and file names by string work alone, without
 * looking at the disk. Piece queries go through one table lookup that yields null for a bad value,
 * and each caller turns that null into an empty string or a zero size. Path functions build on the
 * file functions and put the card art directory in front, so an empty name travels through as an
 * empty path.
 */
#include "art/ui_art.h"

#include <array>

#include "art/card_art.h"

namespace rummy {

namespace {

// One row of the table below. The row's position is the enum value, so a piece added to or moved
// within UiPiece needs the same change here. A missing row would still compile and leave a null id
// at the end, from which no string can be built.
struct PieceInfo {
    const char* id;
    UiSize size;
};

// In the order of UiPiece.
constexpr std::array<PieceInfo, kUiPieceCount> kPieces = {{
    {"button_green", {kButtonWidth, kButtonHeight}},
    {"button_gold", {kButtonWidth, kButtonHeight}},
    {"button_blue", {kButtonWidth, kButtonHeight}},
    {"button_red", {kButtonWidth, kButtonHeight}},
    {"button_grey", {kButtonWidth, kButtonHeight}},
    {"icon_sound_on", {kIconButtonSize, kIconButtonSize}},
    {"icon_sound_off", {kIconButtonSize, kIconButtonSize}},
    {"icon_settings", {kIconButtonSize, kIconButtonSize}},
    {"icon_back", {kIconButtonSize, kIconButtonSize}},
    {"icon_info", {kIconButtonSize, kIconButtonSize}},
    {"icon_close", {kIconButtonSize, kIconButtonSize}},
    {"turn_marker", {kTurnMarkerSize, kTurnMarkerSize}},
    {"seat_plate", {kSeatPlateWidth, kSeatPlateHeight}},
    {"sequence_done", {kSequenceIconSize, kSequenceIconSize}},
    {"sequence_pending", {kSequenceIconSize, kSequenceIconSize}},
    {"sequence_glyph", {kSequenceIconSize, kSequenceIconSize}},
    {"group_stripe", {kGroupStripeWidth, kGroupStripeHeight}},
    {"add_here", {kAddHereWidth, kAddHereHeight}},
    {"add_here_blank", {kAddHereWidth, kAddHereHeight}},
    {"declared_banner", {kBannerWidth, kBannerHeight}},
    {"declared_banner_blank", {kBannerWidth, kBannerHeight}},
    {"score_board", {kScoreBoardWidth, kScoreBoardHeight}},
    {"score_row", {kScoreRowWidth, kScoreRowHeight}},
    {"score_row_winner", {kScoreRowWidth, kScoreRowHeight}},
    {"winner_ring", {kWinnerRingSize, kWinnerRingSize}},
    {"coin", {kCoinSize, kCoinSize}},
    {"stock_plate", {kStockPlateWidth, kStockPlateHeight}},
    {"discard_outline", {kDiscardOutlineWidth, kDiscardOutlineHeight}},
    {"popup_panel", {kPopupWidth, kPopupHeight}},
    {"meld_info_panel", {kMeldInfoWidth, kMeldInfoHeight}},
    {"toast", {kToastWidth, kToastHeight}},
    {"warning_sign", {kWarningSignSize, kWarningSignSize}},
    {"rate_star", {kRateStarSize, kRateStarSize}},
    {"rate_star_empty", {kRateStarSize, kRateStarSize}},
    {"icon_plus", {kIconButtonSize, kIconButtonSize}},
    {"icon_minus", {kIconButtonSize, kIconButtonSize}},
    {"icon_exit", {kIconButtonSize, kIconButtonSize}},
    {"icon_star", {kIconButtonSize, kIconButtonSize}},
    {"menu_panel", {kMenuPanelWidth, kMenuPanelHeight}},
    {"table_row", {kTableRowWidth, kTableRowHeight}},
}};

// The range check for all piece lookups. UiPiece::Count is out of range too, so it gives null like
// a negative value.
const PieceInfo* info(UiPiece p) {
    int i = int(p);
    return i >= 0 && i < kUiPieceCount ? &kPieces[size_t(i)] : nullptr;
}

std::string inArtDir(const std::string& file) {
    // Keeps "no such file" recognisable: joining an empty name would give the bare directory with
    // a slash, which is not empty.
    if (file.empty()) return {};
    return cardArtDir() + "/" + file;
}

}  // namespace

int avatarCount() {
    return kAvatarCount;
}

std::string avatarFile(int i) {
    if (i < 0 || i >= kAvatarCount) return {};
    std::string out = "avatars/avatar_";
    // Pads to two digits, so 7 gives avatar_07.png and 12 gives avatar_12.png.
    if (i < 10) out.push_back('0');
    return out.append(std::to_string(i)).append(".png");
}

std::string avatarPlaceholderFile() {
    return "avatars/avatar_none.png";
}

std::string avatarPath(int i) {
    return inArtDir(avatarFile(i));
}

std::string avatarPlaceholderPath() {
    return inArtDir(avatarPlaceholderFile());
}

UiSize uiPieceSize(UiPiece p) {
    const PieceInfo* pi = info(p);
    return pi ? pi->size : UiSize{};
}

std::string uiPieceId(UiPiece p) {
    const PieceInfo* pi = info(p);
    return pi ? pi->id : "";
}

std::string uiPieceFile(UiPiece p) {
    const PieceInfo* pi = info(p);
    if (pi == nullptr) return {};
    // Starting from a std::string makes both + signs join text; two plain literals or pointers
    // cannot be added.
    return std::string("ui/") + pi->id + ".png";
}

std::string uiPiecePath(UiPiece p) {
    return inArtDir(uiPieceFile(p));
}

std::string uiManifestFile() {
    return "ui_manifest.json";
}

std::string uiSheetFile() {
    return "ui_sheet.png";
}

}  // namespace rummy
