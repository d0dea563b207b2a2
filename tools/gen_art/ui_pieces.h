#pragma once
// The table's pieces: buttons, icons, markers, banners and panels, at the sizes and under the
// names of art/ui_art.h.
#include "art/ui_art.h"
#include "raster.h"
#include "text.h"

namespace art {

// One piece at its full size (uiPieceSize).
Canvas drawUiPiece(rummy::UiPiece p, Fonts& fonts);

// What the piece is for, for the manifest and the sheet.
const char* uiPieceUse(rummy::UiPiece p);

// The palette the pieces share, for the sheet's own lettering and mock-ups.
inline constexpr uint32_t kUiGold = 0xF2C14E;
inline constexpr uint32_t kUiGoldLight = 0xFFE9A6;
inline constexpr uint32_t kUiTealDeep = 0x0B2E2B;
inline constexpr uint32_t kUiTeal = 0x155A50;

}  // namespace art
