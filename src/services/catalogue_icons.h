#pragma once
// The catalogue's icons, loaded only for the entries on show (the page and the next) and kept
// at the size they are shown: each from its cache file, or else downloaded, decoded on a worker
// under the icon budget, scaled, and cached as a PNG, all off the main thread. Finished icons
// are handed over one a frame (pump), so a catalogue of many entries never lands in one frame,
// and at most kMaxKept are held, the ones farthest from what is shown let go first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/image_worker.h"
#include "platform/http.h"

namespace rummy {

struct MoreAppsGameData;

class CatalogueIcons {
  public:
    static constexpr int kPixels = 224;  // the popup's 112-unit box at the art's scale
    static constexpr size_t kMaxKept = 16;

    // `slots` receives the icons, one per entry (empty until loaded), and must outlive this.
    explicit CatalogueIcons(std::vector<std::optional<eng::Image>>* slots);
    ~CatalogueIcons();

    // New entries: every load of the old ones is dropped. Without `download` only cache files
    // are read (a saved list shown before this run's catalogue).
    void reset(const std::vector<MoreAppsGameData>& entries, bool download);
    // Entries [first, first + count) are on show or next: their icons load.
    void want(size_t first, size_t count);
    // Hands over at most one finished icon; true when a slot changed.
    bool pump();
    // Entry `index`'s icon, when it is loaded and the entry is still named `name`.
    const eng::Image* icon(size_t index, const std::string& name) const;
    // Loads not yet finished (cache reads, downloads, decodes).
    size_t busy() const { return loads_.size(); }

  private:
    struct Load {
        size_t index;
        std::string name;
        std::uint64_t ticket = 0;  // the worker's job; 0 while downloading
        bool fromCache = false;
        platform::HttpCall download;
    };
    void start(size_t index);
    void startDownload(size_t index);
    void submit(Load load, eng::ImageWorker::Job job);
    void letGo();
    eng::ImageWorker& worker();

    std::vector<std::optional<eng::Image>>* slots_;
    std::vector<std::string> names_, urls_;
    std::vector<char> asked_;  // a load was started for the slot
    std::vector<Load> loads_;
    bool download_ = true;
    size_t first_ = 0, count_ = 0;
    std::unique_ptr<eng::ImageWorker> worker_;
};

}  // namespace rummy
