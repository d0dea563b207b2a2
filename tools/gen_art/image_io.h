#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

namespace art {
// An RGBA PNG of the canvas. Each row takes the filter that leaves the smallest residue.
// `level` is zlib's: 4 is much quicker than the default and costs little in size.
std::vector<uint8_t> encodePng(const Canvas& cv, int level = 4);
// Writes through a temporary file so a reader never sees half a picture.
void writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes);
inline void savePng(const Canvas& cv, const std::string& path, int level = 4) {
    writeFileAtomic(path, encodePng(cv, level));
}
}  // namespace art
