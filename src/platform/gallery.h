#pragma once
// The device's gallery picker. On a phone the system picker answers; on the desktop the game
// shows a picker of its own (the presenter, set by the app) over the pictures found here: the
// player's pictures folder and home folder, or $RUMMY_GALLERY_DIR alone when it is set. The
// picked picture is copied into the data folder, scaled to fit the asked size, and the copy's
// path is the answer; decoding runs on a worker thread, so no frame waits for a large file.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/image.h"

namespace rummy::platform {

struct GalleryRequest {
    std::string title;
    std::string mimeType = "image/*";
    int maxSize = 512;  // the copy fits inside maxSize × maxSize
};

// The picked picture's path, or the empty string when the player cancelled.
using GalleryAnswer = std::function<void(const std::string& path)>;

class Gallery {
  public:
    using Presenter = std::function<void(const GalleryRequest&, GalleryAnswer)>;
    static void setPresenter(Presenter p);
    // Opens the picker; the answer comes on the main thread, later. With no picker the answer
    // is a cancel, at once.
    static void pickImage(const GalleryRequest& request, GalleryAnswer answer);

    // $XDG_PICTURES_DIR, else the PICTURES entry of the XDG user-dirs file, else ~/Pictures.
    static std::string picturesFolder();
    // Where the picker looks, in order, each once: $RUMMY_GALLERY_DIR alone when set, else the
    // pictures folder and the home folder (those that exist).
    static std::vector<std::string> folders();
    // The PNG and JPEG files directly in `folders` (by extension, any case), each folder's by
    // name, at most `max` in all.
    static std::vector<std::string> listPictures(const std::vector<std::string>& folders,
                                                 size_t max = 240);
    // Decodes `source` (within the image limits), scales it to fit, and writes it as a PNG into
    // the data folder under a new name; the copy's path, or nothing with `error` set. Earlier
    // copies are removed once the new one is in place, except `keep`.
    static std::optional<std::string> importPicture(const std::string& source, int maxSize,
                                                    std::string* error,
                                                    const std::string& keep = {});
    // Removes every copy importPicture made except `keep`.
    static void removeCopiesExcept(const std::string& keep);
    // Whether `path` names one of the copies importPicture makes.
    static bool isImportedCopy(const std::string& path);
};

// Two worker threads that decode pictures in the order asked: thumbnails for the picker and
// the import of the picked picture. Each decode runs under the picture budget, and with two
// threads one bad picture holds up no other for longer than it. Results are collected on the
// main thread with take(), in the order they finished.
class PictureWorker {
  public:
    struct Result {
        std::uint64_t ticket = 0;
        std::string source;
        std::optional<eng::Image> image;  // a thumbnail
        std::string imported;             // an import's copy
        std::string error;                // empty when it worked
    };
    PictureWorker();
    ~PictureWorker();  // drops what is still queued and waits for the file in hand
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    std::uint64_t thumbnail(const std::string& path, int size);
    std::uint64_t import(const std::string& path, int maxSize, const std::string& keep = {});
    // Finished jobs, oldest first.
    std::vector<Result> take();
    // Jobs asked for and not yet taken.
    size_t pending() const;

  private:
    struct Job {
        std::uint64_t ticket;
        bool import;
        std::string path;
        int size;
        std::string keep;
    };
    void run();
    Result work(const Job& job);
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Result> done_;
    std::uint64_t next_ = 1;
    size_t inFlight_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace rummy::platform
