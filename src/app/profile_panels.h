#pragma once
// The profile's screens of the main menu: the profile panel (picture, name edited in place,
// purse, games played and won, the reward video, the avatar chooser), the language panel of a
// first start and the in-game gallery picker. Objects scripts use:
//   MainMenu/Top/Avatar                       opens the profile panel
//   MainMenu/Profile/Panel/Picture, Name, Edit, NameInput, Done, Coins/Value, Played/Value,
//     Won/Value, Video, Close
//   MainMenu/Profile/Panel/Avatars/<0..3>, Gallery, AddPicture     the chooser's items
//   MainMenu/Language/Panel/English, Hindi, Gujarati
//   MainMenu/GalleryPicker/View/Panel/Grid/<0..11>, Prev, Next, Cancel
#include "engine/node.h"

namespace rummy {

class Settings;

// Builds the profile's parts under `menu` and wires them to the top bar's avatar, name and purse.
void buildProfilePanels(eng::Node* menu, eng::Node* managers, Settings* settings);

}  // namespace rummy
