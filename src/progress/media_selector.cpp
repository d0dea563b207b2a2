#include "progress/media_selector.h"

#include <filesystem>

#include "art/table_sprites.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "platform/gallery.h"
#include "progress/user_dp.h"
#include "progress/user_profile_manager.h"
#include "services/localization_manager.h"
#include "services/toast.h"
#include "store/user_prefs.h"

namespace rummy {

void MediaSelector::awake() {
    eng::SingleInstance<MediaSelector>::claim(this);
}

void MediaSelector::onDestroy() {
    eng::SingleInstance<MediaSelector>::release(this);
}

void MediaSelector::OnClickLoadImage() {
    platform::GalleryRequest r;
    r.title = kTitle;
    r.mimeType = "image/*";
    r.maxSize = kMaxSize;
    eng::NodeRef self(&node());
    platform::Gallery::pickImage(r, [self](const std::string& path) {
        // The menu may have gone while the picker was open.
        if (self && instance) instance->MediaPickCallback(path);
    });
}

void MediaSelector::MediaPickCallback(const std::string& path) {
    if (path.empty()) return;  // cancelled: nothing changes
    const eng::SpritePtr pic = LoadPicture(path);
    if (auto* p = UserProfileManager::instance) {
        if (p->myProfileImage) p->myProfileImage->sprite = pic;
        if (p->mainCanvas_myProfile_image) p->mainCanvas_myProfile_image->sprite = pic;
    }
    eng::Prefs::global().setString(PrefKeys::userCustomAvatar, path);
    SetUserProfilePic();
    // The chooser gains the picture's tile, lit, now rather than at the menu's next load.
    if (UserDP::instance) UserDP::instance->SetupAvatars();
}

void MediaSelector::SetUserProfilePic(eng::Picture* userImage) {
    const std::string stored = eng::Prefs::global().getString(PrefKeys::userCustomAvatar);
    // Nothing stored: nothing to show, unless the choice says gallery, which then fails as a
    // lost file does (avatar 0, not an empty picture).
    if (stored.empty() && eng::Prefs::global().getInt(PrefKeys::DP) <= 3) return;
    const eng::SpritePtr pic = LoadPicture(stored);
    if (userImage) {
        userImage->sprite = pic;
        return;
    }
    if (auto* p = UserProfileManager::instance) {
        if (p->myProfileImage) p->myProfileImage->sprite = pic;
        if (p->mainCanvas_myProfile_image) p->mainCanvas_myProfile_image->sprite = pic;
    }
}

namespace {
// The last picture shown, by path, size and time of change: the menu's two pictures, the
// chooser's item and the table ask for the same file, which is decoded once.
struct Shown {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    eng::SpritePtr sprite;
};
Shown& lastShown() {
    static Shown s;
    return s;
}
}  // namespace

eng::SpritePtr MediaSelector::LoadPicture(const std::string& imagePath) {
    std::error_code ec;
    Shown& last = lastShown();
    if (!imagePath.empty() && imagePath == last.path && last.sprite) {
        const auto size = std::filesystem::file_size(imagePath, ec);
        const auto time = std::filesystem::last_write_time(imagePath, ec);
        if (!ec && size == last.size && time == last.time) {
            eng::Prefs::global().setInt(PrefKeys::DP, 4);
            return last.sprite;
        }
    }
    std::optional<eng::Image> img = LoadPNG(imagePath);
    if (!img) {
        Toast::ShowToast(LocalizationManager::Text("toast.picture_failed"), Toast::POSITION::BOTTOM,
                         Toast::LENGTH::MEDIUM);
        eng::Log::write("Could Not Load Image Please Select Other Image " + imagePath);
        eng::Prefs::global().setInt(PrefKeys::DP, 0);
        return avatarSprite(0);
    }
    // Round like the built-in avatars; a file bigger than the picker's copies (put there by
    // hand) is scaled down here.
    eng::Image small = eng::circleCrop(eng::scaleToFit(*img, kMaxSize, kMaxSize));
    const int w = small.width, h = small.height;
    auto sprite = eng::Sprite::fromPixels("userCustomAvatar", w, h, std::move(small.rgba));
    last = {imagePath, std::filesystem::file_size(imagePath, ec),
            std::filesystem::last_write_time(imagePath, ec), sprite};
    eng::Prefs::global().setInt(PrefKeys::DP, 4);
    return sprite;
}

std::optional<eng::Image> MediaSelector::LoadPNG(const std::string& filePath) {
    std::error_code ec;
    if (filePath.empty() || !std::filesystem::exists(filePath, ec)) {
        eng::Log::write("No File Found");
        return std::nullopt;
    }
    std::string why;
    auto img = eng::loadImageFile(filePath, &why);
    if (!img) eng::Log::write("picture " + filePath + ": " + why);
    return img;
}

eng::SpritePtr MediaSelector::LoadStoredPicture() {
    // "DP" above 3 with no picture stored fails as a lost file does.
    return LoadPicture(eng::Prefs::global().getString(PrefKeys::userCustomAvatar));
}

}  // namespace rummy
