#pragma once
// Pixel work behind the software renderer's fast copies: smaller copies of a picture for the
// sizes it is drawn at. Pixels are 32-bit ARGB (alpha in the top byte), rows `pitch` bytes
// apart.
#include <cstdint>
#include <vector>

namespace eng::pixels {

// Area-averaged reduction (alpha-weighted, so transparent pixels do not darken the edges) to
// `w` by `h` (clamped to the source size). `out` is filled tightly, w * h pixels.
void downscale(const uint32_t* pixels, int width, int height, int pitch, int w, int h,
               std::vector<uint32_t>& out);

}  // namespace eng::pixels
