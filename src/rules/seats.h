#pragma once
// Seat numbering of the table. The number of seated players outlives the game scene (the table
// chooser and the menu set it before the scene loads), so it lives here, free of the screen
// layer. The screen `Dealer` derives from Seats, so `Dealer::noOfPlayer` and
// `Dealer::dealerPlyayerId` name these same statics.

namespace rummy {

struct Seats {
    // Seated players, 2 to 4; seats are numbered 1..noOfPlayer, the human has the last.
    static inline int noOfPlayer = 2;
    // The dealer's seat; each dealing pass starts with the seat after it.
    static constexpr int dealerPlyayerId = 1;
};

struct MathUtil {
    // The seat after `current`: (current + 1) mod noOfPlayer, 0 becoming noOfPlayer.
    // A count below 1 is taken as 1 (always seat 1) rather than dividing by zero.
    static int getNextPlayerId(int current, int noOfPlayer);
    // Same, reading Seats::noOfPlayer.
    static int getNextPlayerId(int current) { return getNextPlayerId(current, Seats::noOfPlayer); }
};

}  // namespace rummy
