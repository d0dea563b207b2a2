#pragma once
// The built-in avatars: round flat-vector portraits, clear outside the circle.
#include <string>

#include "raster.h"

namespace art {

inline constexpr int kAvatarPx = 256;

int avatarCount();
// Portrait i (0..avatarCount()−1), kAvatarPx square.
Canvas drawAvatar(int i);
// What i is meant to look like, for the manifest ("short brown hair, blue shirt").
std::string avatarLook(int i);
// The grey head-and-shoulders silhouette for a player without a picture.
Canvas drawAvatarPlaceholder();

}  // namespace art
