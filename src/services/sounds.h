#pragma once
// The sound effects' numbers. The sound player keeps one clip per value, indexed by it, and the
// table, the bots and the menus name the clip they want with it, so the values never change.

namespace rummy {

// Index into the sound player's list of clips.
enum class Sound : int {
    CardDeal = 0,
    CardGroup = 1,
    CardPull = 2,
    CardPut = 3,
    CardShuffleCut = 4,
    GameWin = 5,
    GameLoose = 6,
    CoinCollect = 7,
    Ding = 8,
    MagicChestFull = 9,
    CardFlick = 10,
    GameDeclare = 11,
};

}  // namespace rummy
