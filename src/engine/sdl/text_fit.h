#pragma once
// Texts that leave their place. Every label that fits itself to its box (every keyed label
// does) is looked at as the renderer draws it: its ink must lie inside its own box and inside
// the plate it sits on, the nearest object above it that carries a picture.
#include <string>
#include <vector>

namespace eng {

class Engine;
class SdlRenderer;

// One line per text out of place ("MainMenu/Play/Text 'खेलें': ink 3 px over its box's top"),
// empty when all is well. `tolerance` is in pixels of the logical screen.
std::vector<std::string> textsOutOfPlace(Engine& engine, SdlRenderer& renderer,
                                         float tolerance = 1);

}  // namespace eng
