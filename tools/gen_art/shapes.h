#pragma once
// The vector shapes the art is made of, in a unit box centred on the origin (y grows down):
// the four suits, stars and the crowns of the court cards.
#include "raster.h"

namespace art {

enum Suit { kJokerSuit = 0, kClubs = 1, kDiamonds = 2, kHearts = 3, kSpades = 4 };

// The suit symbol, about 1 unit tall, centred on the origin.
Path suitShape(int suit);
// A star of `points` tips with outer radius 0.5 and inner radius `inner`, one tip up.
Path starShape(int points, float inner);
// A crown of `points` tips over a band, inside [-0.5, 0.5] × [-0.5, 0.5].
Path crownShape(int points);
// A rounded tiara: a band with arched lobes and ball tips.
Path tiaraShape();
// A jester's three-pointed cap with bells, inside the unit box.
Path jesterCapShape();
Path jesterBellsShape();

}  // namespace art
