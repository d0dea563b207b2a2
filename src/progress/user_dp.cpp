/*
 * Fills `content` with a row of tappable avatar pictures and keeps the chosen one highlighted. A
 * tap either opens the picture picker or goes to setDp, which stores the choice, has the profile
 * redrawn and repaints the frames. The stored "DP" decides both whether a gallery item is built
 * and which frame is lit. Items are matched to it by their place in the row, so the order they are
 * built in matters.
 */
#include "progress/user_dp.h"

#include "art/table_sprites.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "progress/media_selector.h"
#include "progress/user_profile_manager.h"
#include "store/user_prefs.h"

namespace rummy {

void AvatarItem::onClick() {
    if (id < 0) {
        if (MediaSelector::instance) MediaSelector::instance->OnClickLoadImage();
    } else if (UserDP::instance) {
        UserDP::instance->setDp(id);
    }
}

void UserDP::awake() {
    eng::SingleInstance<UserDP>::claim(this);
}

void UserDP::start() {
    // Built once the scene's objects are wired; only the main menu has a chooser.
    if (eng::Engine::current().sceneName() == "MainMenu") SetupAvatars();
}

void UserDP::onDestroy() {
    eng::SingleInstance<UserDP>::release(this);
}

eng::SpritePtr UserDP::getSprite(int i) {
    // Anything outside 0 to 3 falls back to avatar 0, so a gallery choice such as 4 still gets a
    // sprite.
    return avatarSprite(i >= 0 && i <= 3 ? i : 0);
}

void UserDP::SetupAvatars() {
    if (!content || !avatarItem) return;
    for (size_t i = content->childCount(); i-- > 0;) eng::destroy(content->child(i));
    for (int i = 0; i < avtarToDisplay; ++i) {
        AvatarItem* item = avatarItem(*content, false);
        item->id = i;
        // Named by choice: the items of a rebuild sit beside the old ones until they go.
        item->node().setName(std::to_string(i));
        if (item->picture) item->picture->sprite = getSprite(i);
    }
    if (eng::Prefs::global().getInt(PrefKeys::DP) > 3) {
        AvatarItem* gallery = avatarItem(*content, true);
        gallery->id = 4;
        gallery->node().setName("Gallery");
        if (MediaSelector::instance && gallery->picture)
            MediaSelector::instance->SetUserProfilePic(gallery->picture);
    }
    // The item that opens the picker; it chooses nothing itself.
    AvatarItem* add = avatarItem(*content, true);
    add->id = -1;
    add->node().setName("AddPicture");
    UpdateUi();
}

void UserDP::UpdateUi() {
    if (!content) return;
    const int dp = eng::Prefs::global().getInt(PrefKeys::DP);
    int position = 0;
    for (size_t i = 0; i < content->childCount(); ++i) {
        eng::Node* n = content->child(i);
        // Items awaiting destruction must not count: after a rebuild over five old items the first
        // new one is child 5, yet has to be position 0 to match DP 0.
        if (n->pendingDestroy()) continue;
        if (auto* item = n->get<AvatarItem>(); item && item->frame)
            item->frame->color = position == dp ? selectedItemColor : eng::Color::white();
        ++position;
    }
}

void UserDP::setDp(int i) {
    eng::Log::write("setDp " + std::to_string(i));
    // Stored first, because UpdateProfile and UpdateUi both read the choice back from the
    // preferences.
    eng::Prefs::global().setInt(PrefKeys::DP, i);
    if (UserProfileManager::instance) UserProfileManager::instance->UpdateProfile();
    UpdateUi();
}

}  // namespace rummy
