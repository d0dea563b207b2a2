#pragma once
// Decodes outside pictures (downloads, cached files, the player's own) on worker threads, so no
// frame waits for one: jobs go in from the main thread, finished ones are taken out by ticket
// or oldest first. Each decode runs under its job's ImageLimits (pixels, scans, time), and
// with two threads one hostile picture holds back no other picture for longer than its budget.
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

namespace eng {

class ImageWorker {
  public:
    struct Job {
        std::string path;            // read from this file, or else
        std::vector<uint8_t> bytes;  // decode these
        ImageLimits limits;
        // Runs on the worker after a decode that worked: scale the picture to the size shown,
        // crop it, save a copy. False (with `error` set) makes the job fail.
        std::function<bool(Image& image, std::string* error)> then;
    };
    struct Result {
        std::uint64_t ticket = 0;
        std::optional<Image> image;
        std::string error;  // empty when it worked
    };
    // What decodes a job; tests put in one held on a latch.
    using Decoder = std::function<std::optional<Image>(const Job& job, std::string* error)>;

    explicit ImageWorker(int threads = 2);
    // Drops the jobs still queued and waits for those in hand (each within its time budget).
    ~ImageWorker();
    ImageWorker(const ImageWorker&) = delete;
    ImageWorker& operator=(const ImageWorker&) = delete;

    std::uint64_t submit(Job job);
    // A job not yet started is dropped; one in hand finishes and its result is dropped.
    void cancel(std::uint64_t ticket);
    // The finished job of `ticket`, once.
    std::optional<Result> take(std::uint64_t ticket);
    // The finished job that finished first.
    std::optional<Result> takeOldest();
    // Jobs submitted and not yet taken or cancelled.
    size_t pending() const;

    // Waits, at most `maxSeconds`, until every job of every worker is done or dropped (their
    // results ready to take); false when time ran out. Headless runs wait before each frame,
    // so a picture made off the main thread shows in the same frame from run to run.
    static bool waitForAll(double maxSeconds);

    // Every worker's decoder, for tests; empty puts back the real one (loadImageFile or
    // decodeImage under the job's limits).
    static void setDecoder(Decoder d);

  private:
    void run();
    bool workOne();  // takes one queued job and does it on this thread

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::uint64_t, Job>> jobs_;
    std::vector<std::uint64_t> inHand_, dropped_;
    std::deque<Result> done_;
    std::uint64_t next_ = 1;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace eng
