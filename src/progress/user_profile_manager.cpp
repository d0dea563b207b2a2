/*
 * Shows the stored profile on the panel and the main menu, and writes back name edits and video
 * rewards. The first-launch values are written in awake and the name is read after them; start
 * then does the first full redraw through UpdateProfile. From there on, purse changes reach the
 * coin labels through a subscription, while a new name calls UpdateProfile again. A label that is
 * not wired is skipped.
 */
#include "progress/user_profile_manager.h"

#include "art/table_sprites.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "progress/media_selector.h"
#include "progress/user_dp.h"
#include "services/admanager.h"
#include "services/localization_manager.h"
#include "services/toast.h"
#include "store/purse.h"
#include "store/user_prefs.h"
#include "ui/text_field.h"

namespace rummy {

bool UserProfileManager::WriteFirstLaunchValues() {
    return UserPrefs::WriteFirstLaunchValues(_userName);
}

void UserProfileManager::awake() {
    // A manager that does not get the claim stops here, so it neither subscribes to the purse nor
    // writes first-launch values.
    if (!eng::SingleInstance<UserProfileManager>::claim(this)) return;
    purseSub_ = Purse::changed().subscribe([this](std::int64_t) { updateCoins(); });
    // Comes before the reads below, so that on a first start they see the values just written.
    WriteFirstLaunchValues();
    isFirstGameLaunch = eng::Prefs::global().getInt(PrefKeys::isFirstGameLaunch);
    _userName = UserPrefs::UserName.get();
}

void UserProfileManager::onDestroy() {
    // The handler captures this, so it must go before the object does.
    purseSub_.reset();
    eng::SingleInstance<UserProfileManager>::release(this);
}

void UserProfileManager::start() {
    // The panel is wired after the manager is made, so it is shown or hidden here.
    if (languageSelcetionPanel)
        languageSelcetionPanel->setActive(UserPrefs::Language.get().empty());
    UpdateProfile();
}

void UserProfileManager::update() {
    if (Adstarted) {
        Adstarted = false;
        updateCoins();
    }
}

void UserProfileManager::UpdateProfile() {
    setDp(eng::Prefs::global().getInt(PrefKeys::DP));
    if (nameText) nameText->setText(_userName);
    if (mainCanvas_userName_text) mainCanvas_userName_text->setText(_userName);
    updateCoins();
    if (gamesPlayed) gamesPlayed->setText(std::to_string(UserPrefs::GamesPlayed.get()));
    if (gamesWon) gamesWon->setText(std::to_string(UserPrefs::GamesWon.get()));
}

void UserProfileManager::updateCoins() {
    const std::string coins = std::to_string(UserPrefs::Coins.get());
    if (mainCanvas_totalCoins_text) mainCanvas_totalCoins_text->setText(coins);
    if (totalCoins) totalCoins->setText(coins);
}

// The argument only picks between gallery and built-in; the built-in avatar itself comes from the
// stored "DP", so a caller has to store a new choice before calling.
void UserProfileManager::setDp(int i) {
    if (i > 3) {
        if (MediaSelector::instance) {
            MediaSelector::instance->SetUserProfilePic();
        } else {
            // With no selector to do it, the stored picture is put on both images directly.
            MediaSelector::ShowStoredPicture({myProfileImage, mainCanvas_myProfile_image});
        }
        return;
    }
    const eng::SpritePtr pic = UserDP::getSprite(eng::Prefs::global().getInt(PrefKeys::DP));
    if (myProfileImage) myProfileImage->sprite = pic;
    if (mainCanvas_myProfile_image) mainCanvas_myProfile_image->sprite = pic;
}

void UserProfileManager::OnClickNameEdit() {
    if (nameText) nameText->node().setActive(false);
    if (nameInput) {
        nameInput->node().setActive(true);
        nameInput->setText(_userName);
        nameInput->setFocus(true);
    }
}

void UserProfileManager::EditName() {
    // The whole text as typed: no trimming, an empty name is a name.
    const std::string name = nameInput ? nameInput->text() : _userName;
    // Set before UpdateProfile, which fills both name labels from it and would otherwise bring the
    // old name back.
    _userName = name;
    if (nameText) nameText->setText(name);
    UserPrefs::UserName = name;
    if (nameInput) {
        nameInput->setFocus(false);
        nameInput->node().setActive(false);
    }
    if (nameText) nameText->node().setActive(true);
    UpdateProfile();
}

void UserProfileManager::RewardWatchVideoAd() {
    Admanager* ads = Admanager::Instance;
    if (!ads->Adsenabled) {
        Toast::ShowToast(LocalizationManager::Text("toast.no_video"), Toast::POSITION::BOTTOM,
                         Toast::LENGTH::MEDIUM);
        return;
    }
    // The callback captures nothing and looks the objects up when it runs, since this manager may
    // be gone by then. Coins are added only when isrewarded is set; otherwise it returns with the
    // purse unchanged.
    ads->ShowRewardedvideo([] {
        Admanager* a = Admanager::Instance;
        eng::Log::write(std::string("isrewarded ") + (a->isrewarded ? "true" : "false"));
        if (!a->isrewarded) {
            eng::Log::write("Reward Cancel");
            return;
        }
        eng::Log::write("Reward paid: " + std::to_string(Constants::AD_REWARD) + " coins");
        // Paid and the flag cleared together: left raised, the wheel's frame check would take
        // the same video for a spin as well.
        eng::Prefs::global().batch([] { Purse::add(Constants::AD_REWARD); });
        a->isrewarded = false;
        // The labels follow the purse; the flag tells the wheel a video closed.
        if (instance) instance->Adstarted = true;
    });
}

}  // namespace rummy
