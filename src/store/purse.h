#pragma once
// The purse: the one place the game changes the player's coins. Everything that pays or takes
// coins calls add() (or set()), inside the batch of its action where it has one, and every label
// that shows the purse listens to changed(), raised with the new purse once the write has
// committed. The amount itself is the preference under "coin" (UserPrefs::Coins), read as
// before.
#include <cstdint>

#include "engine/event.h"

namespace rummy {

class Purse {
  public:
    static std::int64_t coins();
    // Adds `amount` (a negative one takes); the purse stops at 0 and at the store's largest.
    // Returns the purse as written.
    static std::int64_t add(std::int64_t amount);
    static std::int64_t set(std::int64_t value);
    // Raised after each change, once its batch has committed (at once outside a batch), with
    // the purse as the store then has it.
    static eng::Event<std::int64_t>& changed();
};

}  // namespace rummy
