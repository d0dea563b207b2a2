#pragma once
// The desktop's gallery picker, drawn in the game: the pictures of the player's folders as
// thumbnails, a page at a time, and any picture dropped on the window while it is open. A tap
// on a thumbnail (or a drop) copies that picture into the data folder and answers with the
// copy; Cancel answers with nothing. Thumbnails and the copy are made on a
// worker thread, so a large or damaged file never holds up a frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"
#include "platform/gallery.h"

namespace rummy {

class GalleryPanel : public eng::Behaviour {
  public:
    static inline GalleryPanel* instance = nullptr;
    static constexpr int kThumbSize = 160;
    static constexpr int kPerPage = 12;

    struct Tile {
        eng::Node* root = nullptr;
        eng::Picture* picture = nullptr;
        eng::Label* caption = nullptr;
        eng::Button* button = nullptr;
    };
    // Builds tile `i` of a page under `grid`.
    std::function<Tile(eng::Node& grid, int i)> makeTile;
    eng::Node* view = nullptr;  // shown while the picker is open
    eng::Node* grid = nullptr;
    eng::Label* status = nullptr;  // "Loading…", "No pictures found…", a failure
    eng::Label* pageText = nullptr;
    eng::Button* prevButton = nullptr;
    eng::Button* nextButton = nullptr;
    // Texts of the status line.
    std::string emptyText, loadingText;

    // Shows the picker over the menu; `answer` is called once, with the copy or with nothing.
    void open(const platform::GalleryRequest& request, platform::GalleryAnswer answer);
    void cancel();
    // Copies `path` and answers with the copy (or shows the failure and stays open).
    void pick(const std::string& path);
    void page(int delta);
    bool isOpen() const { return static_cast<bool>(answer_); }
    const std::vector<std::string>& files() const { return files_; }
    // Finished thumbnails and copies are taken each frame; tests wait for this to be false.
    bool busy() const { return worker_ && worker_->pending() > 0; }

  protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    void showPage();
    void finish(const std::string& path);
    std::unique_ptr<platform::PictureWorker> worker_;
    platform::GalleryRequest request_;
    platform::GalleryAnswer answer_;
    std::vector<std::string> files_;
    std::vector<Tile> tiles_;
    std::vector<eng::Subscription> subs_;
    std::map<std::string, eng::SpritePtr> thumbs_;
    std::map<std::string, std::string> failed_;
    std::map<std::uint64_t, std::string> asked_;
    std::uint64_t importing_ = 0;
    int page_ = 0;
};

}  // namespace rummy
