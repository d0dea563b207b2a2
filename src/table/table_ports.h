#pragma once
// What the table needs from the scene above it, handed to the match as one value while the
// scene is built (BoardManager::ports) and gone with it: whether the internet can be reached
// (for the rate-us prompt) and the player's gallery picture. Unset, the advertising manager
// answers and the built-in avatar 0 shows.
#include <functional>
#include <vector>

#include "engine/components.h"

namespace rummy {

struct TablePorts {
    std::function<bool()> internetAvailable;
    // Shows the player's own gallery picture ("DP" above 3) on the given holders: at once when
    // it is known, else once it is decoded off the main thread (the holders show avatar 0
    // meanwhile); on failure the choice turns back to avatar 0.
    std::function<void(std::vector<eng::Picture*> holders)> galleryPicture;
};

}  // namespace rummy
