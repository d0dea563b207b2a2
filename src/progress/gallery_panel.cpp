/*
 * Shows the device's pictures in pages of tiles and answers the caller with the path of an
 * imported copy, or with an empty path on cancel. Opening lists the files and draws a page, which
 * asks a background worker for the thumbnails it lacks. While the panel is open, update collects
 * the worker's results: thumbnails lead to a redraw, and a finished import closes the panel
 * through finish, as cancel does. Worker, tiles and thumbnails are kept between openings, so a
 * picture already loaded is not asked for again.
 */
#include "progress/gallery_panel.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "progress/media_selector.h"
#include "services/localization_manager.h"
#include "services/toast.h"
#include "store/user_prefs.h"

namespace rummy {

void GalleryPanel::awake() {
    eng::SingleInstance<GalleryPanel>::claim(this);
}

void GalleryPanel::onDestroy() {
    eng::SingleInstance<GalleryPanel>::release(this);
    worker_.reset();  // waits for the picture in hand, drops the rest
}

void GalleryPanel::open(const platform::GalleryRequest& request, platform::GalleryAnswer answer) {
    // The earlier caller gets its empty answer before its request is overwritten; otherwise it
    // would never hear back.
    if (isOpen()) cancel();
    request_ = request;
    answer_ = std::move(answer);
    if (!worker_) worker_ = std::make_unique<platform::PictureWorker>();
    files_ = platform::Gallery::listPictures(platform::Gallery::folders());
    page_ = 0;
    importing_ = 0;
    if (view) view->setActive(true);
    showPage();
}

void GalleryPanel::cancel() {
    finish("");
}

void GalleryPanel::finish(const std::string& path) {
    // The answer is moved out and cleared before it is called, so a callback that opens the picker
    // again does not have its new request wiped here. It must also run before the cleanup below:
    // that is the caller's chance to store the new path, and a copy not named in the store is
    // removed.
    platform::GalleryAnswer a = std::move(answer_);
    answer_ = nullptr;
    importing_ = 0;
    if (view) view->setActive(false);
    if (a) a(path);
    // Copies the profile no longer points at go (a picked one it did not keep, older ones).
    if (!path.empty())
        platform::Gallery::removeCopiesExcept(
            eng::Prefs::global().getString(PrefKeys::userCustomAvatar));
}

void GalleryPanel::pick(const std::string& path) {
    // One import at a time: importing_ holds its ticket, 0 meaning none, and further taps are
    // ignored until it ends.
    if (!isOpen() || importing_ || !worker_) return;
    // The copy in use now stays until the new one has replaced it in the store.
    importing_ = worker_->import(path, request_.maxSize,
                                 eng::Prefs::global().getString(PrefKeys::userCustomAvatar));
    if (status) status->setText(loadingText);
}

void GalleryPanel::page(int delta) {
    // Rounds up, so a part-filled page counts: at 9 tiles a page, 10 files give (10 + 8) / 9 = 2
    // pages. An empty list still counts as one page, which keeps the clamp's upper bound at 0 or
    // more.
    const int pages = std::max(1, int((files_.size() + kPerPage - 1) / kPerPage));
    page_ = std::clamp(page_ + delta, 0, pages - 1);
    showPage();
}

void GalleryPanel::showPage() {
    if (!grid || !makeTile) return;
    if (tiles_.empty())
        for (int i = 0; i < kPerPage; ++i) {
            Tile t = makeTile(*grid, i);
            if (t.button)
                subs_.push_back(t.button->onClick.subscribe([this, i] {
                    const size_t at = size_t(page_) * kPerPage + i;
                    if (at < files_.size()) pick(files_[at]);
                }));
            tiles_.push_back(t);
        }
    const int pages = std::max(1, int((files_.size() + kPerPage - 1) / kPerPage));
    for (int i = 0; i < kPerPage; ++i) {
        Tile& t = tiles_[i];
        const size_t at = size_t(page_) * kPerPage + i;
        t.root->setActive(at < files_.size());
        if (at >= files_.size()) continue;
        const std::string& f = files_[at];
        auto thumb = thumbs_.find(f);
        if (t.picture) {
            t.picture->sprite = thumb != thumbs_.end() ? thumb->second : nullptr;
            t.picture->node().setActive(t.picture->sprite != nullptr);
        }
        if (t.caption) {
            const auto bad = failed_.find(f);
            t.caption->setText(bad != failed_.end() ? "?" : "");
        }
        if (t.button) t.button->interactable = failed_.find(f) == failed_.end();
        // Asks only for a picture that is neither loaded, failed nor already on its way, since
        // every redraw passes here. The ticket is the key under which update clears the request.
        if (thumb == thumbs_.end() && failed_.find(f) == failed_.end() &&
            std::none_of(asked_.begin(), asked_.end(), [&](auto& a) { return a.second == f; }))
            asked_[worker_->thumbnail(f, kThumbSize)] = f;
    }
    if (status) status->setText(files_.empty() ? emptyText : "");
    if (pageText) pageText->setText(std::to_string(page_ + 1) + " / " + std::to_string(pages));
    if (prevButton) prevButton->interactable = page_ > 0;
    if (nextButton) nextButton->interactable = page_ + 1 < pages;
}

void GalleryPanel::update() {
    if (!isOpen()) return;
    // The back key stays the menu's (its exit); Cancel closes the picker.
    eng::Input& in = eng::Engine::current().input();
    // A picture dropped on the window is picked as if tapped.
    if (!in.droppedFiles().empty()) pick(in.droppedFiles().back());
    if (!worker_) return;
    bool changed = false;
    for (platform::PictureWorker::Result& r : worker_->take()) {
        if (r.ticket == importing_) {
            importing_ = 0;
            // A failed import leaves the panel open and its caller unanswered, so another picture
            // can be chosen.
            if (!r.error.empty()) {
                eng::Log::write("gallery: " + r.source + ": " + r.error);
                Toast::ShowToast(LocalizationManager::Text("toast.picture_failed"),
                                 Toast::POSITION::BOTTOM, Toast::LENGTH::MEDIUM);
                if (status) status->setText("");
                continue;
            }
            finish(r.imported);
            return;
        }
        asked_.erase(r.ticket);
        if (r.image) {
            const int w = r.image->width, h = r.image->height;
            thumbs_[r.source] = eng::Sprite::fromPixels("thumb", w, h, std::move(r.image->rgba));
        } else {
            failed_[r.source] = r.error;
        }
        changed = true;
    }
    // One redraw serves the whole batch of results.
    if (changed) showPage();
}

}  // namespace rummy
