/*
 * Lets the player pick a picture and turns it into a scaled PNG copy in the data folder. On the
 * desktop pickImage() hands the request to the presenter, which can use folders() and
 * listPictures() to find pictures and a PictureWorker to decode them. In the browser the page's
 * file picker calls back with a path, which goes through a worker whose jobs run inside take(),
 * called once a frame. Both ways end in importPicture(), which writes the new copy before it
 * deletes older ones.
 */
#include "platform/gallery.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "engine/paths.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>

#include "engine/engine.h"
#include "engine/prefs.h"
#endif

namespace rummy::platform {
namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so a presenter can be set at any point of
// start-up.
Gallery::Presenter& presenter() {
    static Gallery::Presenter p;
    return p;
}

// An unset variable and an empty one look the same to the callers, which take both as "not given".
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string home() {
    return env("HOME");
}

bool isDir(const std::string& p) {
    std::error_code ec;
    // The error_code form answers false for a path that cannot be examined, where the plain form
    // would throw.
    return !p.empty() && fs::is_directory(p, ec);
}

// The PICTURES line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures".
std::string fromUserDirs() {
    // XDG_CONFIG_HOME wins, and ~/.config is the fallback. With neither it nor HOME set there is
    // no file to read.
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() && !home().empty()) config = home() + "/.config";
    if (config.empty()) return "";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // With HOME=/home/a, "$HOME/Pictures" becomes /home/a/Pictures; the 5 is the length of
        // "$HOME".
        if (v.rfind("$HOME", 0) == 0) v = home() + v.substr(5);
        // The first matching line decides, even when its value is unusable: a relative path gives
        // an empty answer, and picturesFolder() then falls back to ~/Pictures.
        return v.empty() || v[0] != '/' ? "" : v;
    }
    return "";
}

bool hasPictureExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    // The cast to unsigned char matters because tolower() is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Shared by importPicture(), which writes the names, and isImportedCopy(), which recognises them.
// If it changes, copies under the old prefix are no longer cleaned up.
constexpr const char* kCopyPrefix = "avatar_custom_";

#ifdef __EMSCRIPTEN__
// The browser's own file picker (web/pre.js) answers with a file written into the page's file
// system; it is copied like a desktop pick, one step on the main thread, and then removed.
struct BrowserPick {
    GalleryAnswer answer;
    int maxSize = 512;
    std::string chosen;
    std::uint64_t ticket = 0;
    std::unique_ptr<PictureWorker> worker;

    static BrowserPick& get() {
        static BrowserPick p;
        return p;
    }
    static void frame() {
        BrowserPick& p = get();
        if (!p.worker || !p.ticket) return;
        for (PictureWorker::Result& r : p.worker->take()) {
            if (r.ticket != p.ticket) continue;
            p.ticket = 0;
            std::error_code ec;
            fs::remove(p.chosen, ec);
            if (!r.error.empty()) eng::Log::write("gallery: " + r.error);
            // The callback is moved out before it runs, so it may start another pick without
            // replacing itself in the middle of its own call.
            if (GalleryAnswer a = std::move(p.answer)) a(r.imported);
        }
    }
};
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// Called by the page with the chosen file's path, or an empty one when the player cancelled.
extern "C" EMSCRIPTEN_KEEPALIVE void rummy_gallery_chosen(const char* path) {
    BrowserPick& p = BrowserPick::get();
    if (!p.answer) return;
    if (!path || !*path) {
        if (GalleryAnswer a = std::move(p.answer)) a("");
        return;
    }
    // The worker and its frame service are set up together at the first pick, so frame() is
    // registered only once.
    if (!p.worker) {
        p.worker = std::make_unique<PictureWorker>();
        eng::Engine::addFrameService(&BrowserPick::frame);
    }
    p.chosen = path;
    // The copy in use now stays until the new one has replaced it in the store.
    // (The profile keeps its picture under "userCustomAvatar", a key of the store layer.)
    p.ticket =
        p.worker->import(path, p.maxSize, eng::Prefs::global().getString("userCustomAvatar"));
}
#endif

void Gallery::setPresenter(Presenter p) {
    presenter() = std::move(p);
}

void Gallery::pickImage(const GalleryRequest& request, GalleryAnswer answer) {
#ifdef __EMSCRIPTEN__
    // In the browser the page's file picker stands in for the device's gallery.
    BrowserPick& p = BrowserPick::get();
    // Only one pick can be open, so an earlier one still waiting is answered as cancelled before
    // the new request takes its place.
    if (GalleryAnswer earlier = std::move(p.answer)) earlier("");
    p.answer = std::move(answer);
    p.maxSize = request.maxSize;
    EM_ASM({ Module.rummyPickFile(UTF8ToString($0)); }, request.mimeType.c_str());
    return;
#endif
    if (!presenter()) {
        eng::Log::write("gallery: no picker on this device");
        if (answer) answer("");
        return;
    }
    presenter()(request, std::move(answer));
}

std::string Gallery::picturesFolder() {
    // The variable is taken as it stands, without asking whether the folder exists; folders()
    // drops paths that are not directories.
    if (std::string v = env("XDG_PICTURES_DIR"); !v.empty()) return v;
    if (std::string v = fromUserDirs(); !v.empty()) return v;
    return home().empty() ? "" : home() + "/Pictures";
}

std::vector<std::string> Gallery::folders() {
    if (std::string dir = env("RUMMY_GALLERY_DIR"); !dir.empty()) return {dir};
    std::vector<std::string> out;
    for (const std::string& d : {picturesFolder(), home()}) {
        if (!isDir(d)) continue;
        std::error_code ec;
        // Comparing canonical paths merges different spellings of one folder: if the pictures
        // folder is a link to the home folder, the list holds a single entry.
        const std::string canon = fs::weakly_canonical(d, ec).string();
        if (std::find(out.begin(), out.end(), canon) == out.end()) out.push_back(canon);
    }
    return out;
}

std::vector<std::string> Gallery::listPictures(const std::vector<std::string>& folders,
                                               size_t max) {
    std::vector<std::string> out;
    for (const std::string& dir : folders) {
        std::vector<std::string> here;
        std::error_code ec;
        // A folder that cannot be opened sets `ec` and adds nothing; an error partway ends that
        // folder but keeps what was found.
        for (fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            std::error_code fe;
            if (!it->is_regular_file(fe) || !hasPictureExtension(it->path())) continue;
            if (it->path().filename().string().front() == '.') continue;
            here.push_back(it->path().string());
        }
        std::sort(here.begin(), here.end());
        for (std::string& p : here) {
            // The limit is applied after sorting, and earlier folders come first: with a limit of
            // 240, folders of 200 and 100 pictures give all 200 and then the first 40 by name.
            if (out.size() >= max) return out;
            out.push_back(std::move(p));
        }
    }
    return out;
}

bool Gallery::isImportedCopy(const std::string& path) {
    const fs::path p(path);
    // Both tests are needed: this answer decides what gets deleted, and a player's own file with
    // the same prefix in another folder must not count as a copy.
    return p.parent_path() == fs::path(eng::Paths::dataDir()) &&
           p.filename().string().rfind(kCopyPrefix, 0) == 0;
}

std::optional<std::string> Gallery::importPicture(const std::string& source, int maxSize,
                                                  std::string* error, const std::string& keep) {
    auto image = eng::loadImageFile(source, error);
    if (!image) return std::nullopt;
    const eng::Image small = eng::scaleToFit(*image, maxSize, maxSize);
    // Frees the full-size picture before encoding, since only the small one is needed from here
    // on.
    image.reset();
    // A new name each time: the picture shown before may still be in use, and a stale copy
    // under the same name would be shown from the renderer's cache.
    const std::string dir = eng::Paths::dataDir();
    std::string path;
    // Takes the lowest free number. If copy 1 is in use and passed as `keep`, the new file is
    // number 2; the next import, keeping 2, writes number 3 and then removes 1.
    for (unsigned n = 1;; ++n) {
        path = dir + "/" + kCopyPrefix + std::to_string(n) + ".png";
        std::error_code ec;
        if (!fs::exists(path, ec)) break;
    }
    // Returning here leaves the older copies alone, so a failed write does not cost the player the
    // present picture.
    if (!eng::savePng(small, path, error)) return std::nullopt;
    // Names are gathered first and deleted afterwards, because whether a directory iterator
    // notices changes made during the walk is unspecified.
    std::vector<std::string> old;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string p = it->path().string();
        if (p != path && p != keep && isImportedCopy(p)) old.push_back(p);
    }
    // A failed delete is ignored: the import has already succeeded, and the next clean-up tries
    // the leftover again.
    for (const std::string& p : old) fs::remove(p, ec);
    return path;
}

// `keep` is compared as text, so it must be spelled as importPicture() returned it. An empty
// `keep` matches no file, and every copy is removed.
void Gallery::removeCopiesExcept(const std::string& keep) {
    std::vector<std::string> old;
    std::error_code ec;
    for (fs::directory_iterator it(eng::Paths::dataDir(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string p = it->path().string();
        if (p != keep && isImportedCopy(p)) old.push_back(p);
    }
    for (const std::string& p : old) fs::remove(p, ec);
}

// --- the worker ------------------------------------------------------------------------------

// Without threads (the browser build) the jobs are done on the main thread, one per take(),
// so a frame decodes at most one picture.
#ifdef __EMSCRIPTEN__
PictureWorker::PictureWorker() = default;
PictureWorker::~PictureWorker() = default;
#else
PictureWorker::PictureWorker() {
    for (int i = 0; i < 2; ++i) threads_.emplace_back([this] { run(); });
}

PictureWorker::~PictureWorker() {
    {
        // The flag is set under the lock so that a worker between testing its condition and
        // falling asleep cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}
#endif

// The returned ticket is the number stored in the job and comes back in its Result. The lock
// covers the counter as well as the queue, so tickets stay unique.
std::uint64_t PictureWorker::thumbnail(const std::string& path, int size) {
    std::lock_guard lock(mutex_);
    jobs_.push_back({next_, false, path, size, {}});
    wake_.notify_one();
    return next_++;
}

// Going to the front also means that, of two imports still waiting, the later one is done first.
std::uint64_t PictureWorker::import(const std::string& path, int maxSize, const std::string& keep) {
    std::lock_guard lock(mutex_);
    // The pick goes before the thumbnails still waiting.
    jobs_.push_front({next_, true, path, maxSize, keep});
    wake_.notify_one();
    return next_++;
}

std::vector<PictureWorker::Result> PictureWorker::take() {
#ifdef __EMSCRIPTEN__
    if (!jobs_.empty()) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Done before the results are collected, so the job's result is returned by this same
        // call.
        done_.push_back(work(job));
    }
#endif
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

size_t PictureWorker::pending() const {
    std::lock_guard lock(mutex_);
    // A job passes from one of these counts to the next within a single locked section, so the
    // total does not dip while a worker picks it up or finishes it.
    return jobs_.size() + inFlight_ + done_.size();
}

// Runs without the lock and reads only the job. A failure is reported through `error` with no
// picture or path set, so each job yields a Result either way.
PictureWorker::Result PictureWorker::work(const Job& job) {
    Result r;
    r.ticket = job.ticket;
    r.source = job.path;
    if (job.import) {
        if (auto copy = Gallery::importPicture(job.path, job.size, &r.error, job.keep))
            r.imported = *copy;
    } else if (auto img = eng::loadImageFile(job.path, &r.error)) {
        r.image = eng::scaleToFit(*img, job.size, job.size);
    }
    return r;
}

void PictureWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            // Tested before the queue, so a stopping worker takes no further job.
            if (stop_) {
                eng::endImageThread();
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++inFlight_;
        }
        // The lock is not held during decoding, so the main thread can queue jobs and collect
        // results meanwhile.
        Result r = work(job);
        std::lock_guard lock(mutex_);
        --inFlight_;
        done_.push_back(std::move(r));
    }
}

}  // namespace rummy::platform
