#pragma once
// The player's own picture from the gallery: asks the platform's picker, keeps the picked
// copy's path in "userCustomAvatar", and loads it for the menu's and the table's picture
// holders. A picture that cannot be loaded (the file was removed or is damaged) says so in a
// toast and turns the choice back to avatar 0.
//
// The copy is decoded off the main thread (eng::ImageWorker, under the picture budget): a
// holder keeps what it shows until the picture is there, and a file already shown (same path,
// size and time) is shown at once. A missing file fails at once.
#include <optional>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/render_list.h"

namespace rummy {

class MediaSelector : public eng::Behaviour {
  public:
    static inline MediaSelector* instance = nullptr;
    static constexpr const char* kTitle = "Select Your Photo From Gallery";
    static constexpr const char* kFailToast =
        "Could Not Load Custom Profile Please Select Other One";
    static constexpr int kMaxSize = 512;

    // Opens the gallery picker.
    void OnClickLoadImage();
    // The picker's answer: the picked file, or empty when the player cancelled.
    void MediaPickCallback(const std::string& path);
    // Shows the stored gallery picture on `userImage`, or on both profile pictures when null.
    void SetUserProfilePic(eng::Picture* userImage = nullptr);

    // Shows the picture of `imagePath` on `targets`, now when it is known, else once it is
    // decoded; with "DP" = 4, or on failure the toast (once), "DP" = 0 and avatar 0.
    static void ShowPicture(const std::string& imagePath, std::vector<eng::Picture*> targets);
    // ShowPicture of the stored "userCustomAvatar".
    static void ShowStoredPicture(std::vector<eng::Picture*> targets);
    // Holders still waiting for their picture.
    static int PicturesLoading();

    // The picture of a file with "DP" = 4; on failure the toast, "DP" = 0 and avatar 0. Decodes
    // on the calling thread: the screens use ShowPicture.
    static eng::SpritePtr LoadPicture(const std::string& imagePath);
    // The decoded file, or nothing ("No File Found" logged when there is no file).
    static std::optional<eng::Image> LoadPNG(const std::string& filePath);

  protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace rummy
