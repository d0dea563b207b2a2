/*
 * Hands out the pictures of the table pieces and the built-in avatars, from their files where
 * there are any and drawn in code otherwise. Each of the two lookups keeps a static array with one
 * slot per picture: the first request chooses between file and drawing, and later requests return
 * what the slot holds. Files are described by their pixel size, while the drawing functions of ui
 * take logical sizes and do their own doubling.
 */
#include "art/table_sprites.h"

#include <array>
#include <filesystem>
#include <string>

#include "art/ui_shapes.h"
#include "engine/later_files.h"

namespace rummy {

namespace {
// There, or still coming (the browser's later load): the file is drawn once it is in.
bool haveFile(const std::string& path) {
    // With the error code a path that cannot be examined counts as no file instead of throwing out
    // of a picture lookup.
    std::error_code ec;
    return !path.empty() &&
           (std::filesystem::is_regular_file(path, ec) || eng::laterFiles().coming);
}

// A stand-in for a missing piece: a plain rounded panel of its size in a colour of its kind.
eng::SpritePtr drawnPiece(UiPiece p) {
    // Logical units, as ui::panel and ui::glow double them: a 320 x 110 pixel button is asked for
    // as 160 x 55 and comes out at 320 x 110 again.
    const eng::Vec2 size = uiLogicalSize(p);
    ui::PanelStyle st;
    st.radius = std::min(size.x, size.y) / 4;
    eng::Color c = eng::Color::bytes(30, 60, 60, 235);
    switch (p) {
        case UiPiece::ButtonGreen:
            c = eng::Color::bytes(60, 170, 70);
            break;
        case UiPiece::ButtonGold:
            c = eng::Color::bytes(240, 170, 40);
            break;
        case UiPiece::ButtonBlue:
            c = eng::Color::bytes(50, 120, 220);
            break;
        case UiPiece::ButtonRed:
            c = eng::Color::bytes(210, 60, 60);
            break;
        case UiPiece::ButtonGrey:
            c = eng::Color::bytes(140, 140, 140);
            break;
        case UiPiece::GroupStripe:
            c = eng::Color::white();
            break;
        case UiPiece::SequenceDone:
            c = eng::Color::bytes(60, 200, 80);
            break;
        case UiPiece::SequencePending:
            c = eng::Color::bytes(240, 210, 40);
            break;
        case UiPiece::TurnMarker:
        case UiPiece::WinnerRing:
            // These two pieces are square, so the width serves as diameter: the 160 wide turn
            // marker gets a band of 20.
            return ui::glow(static_cast<int>(size.x), size.x / 8, eng::Color::bytes(246, 196, 72));
        default:
            break;
    }
    st.top = st.bottom = c;
    return ui::panel(static_cast<int>(size.x), static_cast<int>(size.y), st);
}
}  // namespace

eng::Vec2 uiLogicalSize(UiPiece piece) {
    const UiSize s = uiPieceSize(piece);
    return {static_cast<float>(s.width) / kUiArtScale, static_cast<float>(s.height) / kUiArtScale};
}

eng::SpritePtr uiSprite(UiPiece piece) {
    static std::array<eng::SpritePtr, kUiPieceCount> cache;
    const int i = static_cast<int>(piece);
    // Checked before the array is indexed; UiPiece::Count equals kUiPieceCount and is refused too.
    if (i < 0 || i >= kUiPieceCount) return nullptr;
    if (!cache[i]) {
        const std::string path = uiPiecePath(piece);
        const UiSize s = uiPieceSize(piece);
        cache[i] = haveFile(path) ? eng::Sprite::fromFile(uiPieceId(piece), path, s.width, s.height)
                                  : drawnPiece(piece);
    }
    return cache[i];
}

eng::SpritePtr avatarSprite(int i) {
    static std::array<eng::SpritePtr, kAvatarCount> cache;
    // Done before the lookup, so an index outside the list shares slot 0 instead of making a
    // second copy.
    if (i < 0 || i >= kAvatarCount) i = 0;
    if (!cache[i]) {
        const std::string path = avatarPath(i);
        cache[i] = haveFile(path) ? eng::Sprite::fromFile("avatar_" + std::to_string(i), path,
                                                          kAvatarSize, kAvatarSize)
                                  : ui::avatar(i);
    }
    return cache[i];
}

}  // namespace rummy
