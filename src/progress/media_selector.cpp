#include "progress/media_selector.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "art/table_sprites.h"
#include "engine/engine.h"
#include "engine/image_worker.h"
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
    // The picker's copy was decoded as it was made: it is the choice now, and shows once it
    // is read back (off the main thread).
    eng::Prefs::global().setInt(PrefKeys::DP, 4);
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
    std::vector<eng::Picture*> targets;
    if (userImage) {
        targets.push_back(userImage);
    } else if (auto* p = UserProfileManager::instance) {
        targets = {p->myProfileImage, p->mainCanvas_myProfile_image};
    }
    ShowPicture(stored, std::move(targets));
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

// The picture as shown: round like the built-in avatars; a file bigger than the picker's
// copies (put there by hand) is scaled down.
eng::Image shownPicture(const eng::Image& img) {
    return eng::circleCrop(eng::scaleToFit(img, MediaSelector::kMaxSize, MediaSelector::kMaxSize));
}

eng::SpritePtr spriteOf(eng::Image img) {
    const int w = img.width, h = img.height;
    return eng::Sprite::fromPixels("userCustomAvatar", w, h, std::move(img.rgba));
}

void failPicture(const std::string& imagePath) {
    Toast::ShowToast(LocalizationManager::Text("toast.picture_failed"), Toast::POSITION::BOTTOM,
                     Toast::LENGTH::MEDIUM);
    eng::Log::write("Could Not Load Image Please Select Other Image " + imagePath);
    eng::Prefs::global().setInt(PrefKeys::DP, 0);
}

// The shown picture of `path` when the file is the one shown last.
eng::SpritePtr knownPicture(const std::string& path) {
    Shown& last = lastShown();
    if (path.empty() || path != last.path || !last.sprite) return nullptr;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto time = std::filesystem::last_write_time(path, ec);
    return !ec && size == last.size && time == last.time ? last.sprite : nullptr;
}

// Decodes in flight, shared by every holder asking for the same file.
struct Load {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    std::uint64_t ticket = 0;
    bool done = false, told = false;
    eng::SpritePtr sprite;  // null when the decode failed
};
struct Loads {
    std::unique_ptr<eng::ImageWorker> worker;
    std::vector<std::shared_ptr<Load>> list;
};
Loads& loads() {
    static Loads l;
    return l;
}

void pumpLoads() {
    Loads& l = loads();
    if (!l.worker) return;
    for (const auto& load : l.list) {
        if (load->done) continue;
        auto r = l.worker->take(load->ticket);
        if (!r) continue;
        load->done = true;
        if (r->image) {
            load->sprite = spriteOf(std::move(*r->image));
            lastShown() = {load->path, load->size, load->time, load->sprite};
        } else {
            eng::Log::write("picture " + load->path + ": " + r->error);
        }
    }
}

std::shared_ptr<Load> startLoad(const std::string& path) {
    Loads& l = loads();
    for (const auto& load : l.list)
        if (load->path == path && !load->done) return load;
    std::erase_if(l.list, [](const auto& load) { return load->done; });
    if (!l.worker) l.worker = std::make_unique<eng::ImageWorker>(1);
    auto load = std::make_shared<Load>();
    load->path = path;
    std::error_code ec;
    load->size = std::filesystem::file_size(path, ec);
    load->time = std::filesystem::last_write_time(path, ec);
    eng::ImageWorker::Job job;
    job.path = path;
    job.then = [](eng::Image& img, std::string*) {
        img = shownPicture(img);
        return true;
    };
    load->ticket = l.worker->submit(std::move(job));
    l.list.push_back(load);
    return load;
}

int& holdersWaiting() {
    static int n = 0;
    return n;
}

// Beside a holder while its picture decodes (on an object of the scene that stays active, as a
// holder may be on a hidden panel): shows it (or avatar 0) once it is there, unless the holder
// has gone with its object.
class PendingPicture : public eng::Behaviour {
  public:
    PendingPicture(std::shared_ptr<Load> load, eng::Picture* target)
        : load_(std::move(load)), target_(target), holder_(&target->node()) {
        ++holdersWaiting();
    }
    ~PendingPicture() override {
        if (load_) --holdersWaiting();
    }

  protected:
    void update() override {
        if (!load_) return;
        pumpLoads();
        if (!load_->done) return;
        if (!holder_) {
        } else if (load_->sprite) {
            target_->sprite = load_->sprite;
            eng::Prefs::global().setInt(PrefKeys::DP, 4);
        } else {
            if (!load_->told) failPicture(load_->path);
            load_->told = true;
            target_->sprite = avatarSprite(0);
        }
        load_.reset();
        --holdersWaiting();
    }

  private:
    std::shared_ptr<Load> load_;
    eng::Picture* target_;
    eng::NodeRef holder_;
};

}  // namespace

void MediaSelector::ShowPicture(const std::string& imagePath, std::vector<eng::Picture*> targets) {
    std::erase(targets, nullptr);
    if (eng::SpritePtr known = knownPicture(imagePath)) {
        eng::Prefs::global().setInt(PrefKeys::DP, 4);
        for (eng::Picture* t : targets) t->sprite = known;
        return;
    }
    std::error_code ec;
    if (imagePath.empty() || !std::filesystem::is_regular_file(imagePath, ec)) {
        eng::Log::write("No File Found");
        failPicture(imagePath);
        for (eng::Picture* t : targets) t->sprite = avatarSprite(0);
        return;
    }
    if (!eng::Engine::hasCurrent()) {  // no frames to wait in (a tool): decode here
        const eng::SpritePtr pic = LoadPicture(imagePath);
        for (eng::Picture* t : targets) t->sprite = pic;
        return;
    }
    const std::shared_ptr<Load> load = startLoad(imagePath);
    eng::Node& root = eng::Engine::current().sceneRoot();
    eng::Node* waits = root.find("PictureLoads");
    if (!waits) waits = root.addChild("PictureLoads");
    for (eng::Picture* t : targets) waits->add<PendingPicture>(load, t);
}

int MediaSelector::PicturesLoading() {
    return holdersWaiting();
}

void MediaSelector::ShowStoredPicture(std::vector<eng::Picture*> targets) {
    ShowPicture(eng::Prefs::global().getString(PrefKeys::userCustomAvatar), std::move(targets));
}

eng::SpritePtr MediaSelector::LoadPicture(const std::string& imagePath) {
    if (eng::SpritePtr known = knownPicture(imagePath)) {
        eng::Prefs::global().setInt(PrefKeys::DP, 4);
        return known;
    }
    std::optional<eng::Image> img = LoadPNG(imagePath);
    if (!img) {
        failPicture(imagePath);
        return avatarSprite(0);
    }
    std::error_code ec;
    auto sprite = spriteOf(shownPicture(*img));
    lastShown() = {imagePath, std::filesystem::file_size(imagePath, ec),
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

}  // namespace rummy
