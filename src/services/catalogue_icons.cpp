/*
 * Fills the caller's slots with icons, taking each from its cache file or else from a download.
 * reset installs a list, want starts a load for each wanted slot that is empty and not yet asked
 * for, and pump passes finished downloads to the worker and takes decoded images back. loads_
 * holds the work in flight, while asked_ keeps a slot from being started twice. reset has to come
 * before want, because it sizes the per-entry lists that the other methods index.
 */
#include "services/catalogue_icons.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/log.h"
#include "platform/web_settings.h"
#include "services/more_games_data.h"

namespace rummy {
namespace {

// On the worker: the icon at the size shown; a download also goes to its cache file (written
// whole or not at all, and never over one that is there).
std::function<bool(eng::Image&, std::string*)> fitAndCache(std::string cacheFile) {
    return [cacheFile](eng::Image& image, std::string* error) {
        image = eng::scaleToFit(image, CatalogueIcons::kPixels, CatalogueIcons::kPixels);
        // An empty path marks an icon that was itself read from the cache, so nothing is written
        // back.
        if (cacheFile.empty()) return true;
        static std::mutex writing;  // two entries of one name share the file
        std::lock_guard lock(writing);
        std::error_code ec;
        std::string why;
        if (!std::filesystem::exists(cacheFile, ec) && !eng::savePng(image, cacheFile, &why))
            eng::Log::write("Exception: " + why);  // the icon is still shown
        (void)error;
        return true;
    };
}

}  // namespace

CatalogueIcons::CatalogueIcons(std::vector<std::optional<eng::Image>>* slots) : slots_(slots) {}

CatalogueIcons::~CatalogueIcons() = default;

eng::ImageWorker& CatalogueIcons::worker() {
    if (!worker_) worker_ = std::make_unique<eng::ImageWorker>(2);
    return *worker_;
}

void CatalogueIcons::reset(const std::vector<MoreAppsGameData>& entries, bool download) {
    // Worker jobs are cancelled before loads_ is cleared, because their tickets are kept only
    // there.
    for (Load& l : loads_)
        if (l.ticket) worker().cancel(l.ticket);
    loads_.clear();  // a download in flight is cancelled with its call
    names_.clear();
    urls_.clear();
    for (const MoreAppsGameData& e : entries) {
        names_.push_back(e.App_Name);
        urls_.push_back(e.Image);
    }
    slots_->assign(entries.size(), std::nullopt);
    asked_.assign(entries.size(), 0);
    download_ = download;
    first_ = count_ = 0;
}

void CatalogueIcons::want(size_t first, size_t count) {
    first_ = first;
    count_ = count;
    // The end is clamped to the slots: with 10 slots, want(8, 4) looks at 8 and 9.
    for (size_t i = first; i < std::min(first + count, slots_->size()); ++i)
        if (!(*slots_)[i] && !asked_[i]) start(i);
    letGo();
}

void CatalogueIcons::start(size_t index) {
    // Stays set when the load fails, so later calls of want do not repeat it; for a slot that
    // never filled, only reset clears it.
    asked_[index] = 1;
    const std::string file = catalogue::iconCacheFile(names_[index]);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        eng::ImageWorker::Job job;
        job.path = file;
        job.limits = catalogue::iconLimits();
        job.then = fitAndCache({});
        submit({index, names_[index], 0, true, {}}, std::move(job));
        return;
    }
    startDownload(index);
}

void CatalogueIcons::startDownload(size_t index) {
    if (!download_) return;  // keeps its loading text
    const std::string& url = urls_[index];
    if (!catalogue::isIconAddress(url)) {
        eng::Log::write("Error: icon address is not http or https");
        return;
    }
    platform::HttpRequest request;
    request.url = url;
    platform::HttpLimits limits = platform::WebSettings::get().limits;
    // The smaller of the web limit and the icon file limit applies.
    limits.maxBodyBytes =
        std::min<size_t>(limits.maxBodyBytes, catalogue::iconLimits().maxFileBytes);
    request.limits = limits;
    Load load{index, names_[index], 0, false, platform::Http::send(std::move(request))};
    loads_.push_back(std::move(load));
}

void CatalogueIcons::submit(Load load, eng::ImageWorker::Job job) {
    load.ticket = worker().submit(std::move(job));
    loads_.push_back(std::move(load));
}

bool CatalogueIcons::pump() {
    // Downloads that are in go to the worker (cheap: no decoding here).
    for (Load& l : loads_) {
        if (l.ticket || !l.download.done()) continue;
        const platform::HttpResponse& r = l.download.response();
        if (r.failed()) {
            eng::Log::write("Error: " + r.errorText());
            // Only marked here, since erasing inside the range-for would invalidate its iterators.
            l.index = SIZE_MAX;  // done: its slot stays empty
            continue;
        }
        eng::ImageWorker::Job job;
        job.bytes.assign(r.body.begin(), r.body.end());
        job.limits = catalogue::iconLimits();
        job.then = fitAndCache(catalogue::iconCacheFile(l.name));
        l.ticket = worker().submit(std::move(job));
        // r refers into this call, so it is released only after the body has been copied into the
        // job.
        l.download = {};
    }
    std::erase_if(loads_, [](const Load& l) { return l.index == SIZE_MAX; });
    // One finished icon a frame, the oldest asked for first.
    for (auto it = loads_.begin(); it != loads_.end(); ++it) {
        if (!it->ticket) continue;
        std::optional<eng::ImageWorker::Result> r = worker().take(it->ticket);
        if (!r) continue;
        // Moved out before the erase, as the entry is still needed below and startDownload may
        // append to loads_.
        const Load load = std::move(*it);
        loads_.erase(it);
        const bool same = load.index < names_.size() && names_[load.index] == load.name;
        if (!r->image) {
            eng::Log::write((load.fromCache ? "Exceprion: " : "Error: icon ") + r->error);
            // A cache file that yields no image falls back to the download, which does nothing
            // when reset was told not to download.
            if (load.fromCache && same) startDownload(load.index);
            return false;
        }
        if (!same) return false;
        (*slots_)[load.index] = std::move(*r->image);
        letGo();
        return true;
    }
    return false;
}

void CatalogueIcons::letGo() {
    size_t kept = 0;
    for (const auto& s : *slots_) kept += s.has_value();
    if (kept <= kMaxKept) return;
    // Farthest from the entries on show first.
    std::vector<size_t> order;
    for (size_t i = 0; i < slots_->size(); ++i)
        if ((*slots_)[i] && (i < first_ || i >= first_ + count_)) order.push_back(i);
    // Counts from the nearer edge of the window: with first_ 10 and count_ 4, entry 7 gives 3 and
    // entry 20 gives 6, so 20 is let go before 7.
    const auto distance = [this](size_t i) {
        return i < first_ ? first_ - i : i - (first_ + count_);
    };
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return distance(a) > distance(b); });
    for (size_t i : order) {
        if (kept <= kMaxKept) break;
        (*slots_)[i].reset();
        // Lets want load the icon again when the entry comes back into view.
        asked_[i] = 0;
        --kept;
    }
}

// The pointer goes into the slot, so it must not be kept across a reset, want or pump, which may
// empty that slot.
const eng::Image* CatalogueIcons::icon(size_t index, const std::string& name) const {
    if (index >= slots_->size() || index >= names_.size() || names_[index] != name ||
        !(*slots_)[index])
        return nullptr;
    return &*(*slots_)[index];
}

}  // namespace rummy
