#include "rules/seats.h"

namespace rummy {

int MathUtil::getNextPlayerId(int current, int noOfPlayer) {
    if (noOfPlayer < 1) noOfPlayer = 1;
    int next = (current + 1) % noOfPlayer;
    // A negative seat would give a negative remainder; fold it into 1..noOfPlayer as well.
    if (next < 0) next += noOfPlayer;
    return next == 0 ? noOfPlayer : next;
}

}  // namespace rummy
