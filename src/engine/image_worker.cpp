/*
 * Decodes pictures on background threads and holds each result until the game's side takes it by
 * ticket or in finishing order. A job moves from the queue to the tickets in hand and then to the
 * finished results, under the worker's own mutex, which is released while decoding. Cancelling
 * works at each of these stages. A separate count, shared by all workers, lets a caller wait until
 * no job is unfinished.
 */
#include "engine/image_worker.h"

#include <algorithm>
#include <chrono>

namespace eng {
namespace {

std::mutex& decoderMutex() {
    static std::mutex m;
    return m;
}
ImageWorker::Decoder& decoderSlot() {
    static ImageWorker::Decoder d;
    return d;
}

// Jobs of every worker from submission until their result is ready or they are dropped.
struct Unfinished {
    std::mutex mutex;
    std::condition_variable done;
    long count = 0;
};
Unfinished& unfinished() {
    static Unfinished u;
    return u;
}
void countJobs(long delta) {
    if (delta == 0) return;
    Unfinished& u = unfinished();
    {
        std::lock_guard lock(u.mutex);
        u.count += delta;
    }
    // Waiters look for a count of zero, so only a decrease can release them.
    if (delta < 0) u.done.notify_all();
}

std::optional<Image> realDecode(const ImageWorker::Job& job, std::string* error) {
    // A path wins over bytes when a job carries both.
    if (!job.path.empty()) return loadImageFile(job.path, error, job.limits);
    return decodeImage(job.bytes, error, job.limits);
}

}  // namespace

void ImageWorker::setDecoder(Decoder d) {
    // The decoder serves every worker. A job that has already copied the old one finishes with it,
    // and an empty one brings back the real decoding.
    std::lock_guard lock(decoderMutex());
    decoderSlot() = std::move(d);
}

// Without threads (the browser build) a job is done on the main thread at each take, so a
// frame decodes at most one picture.
ImageWorker::ImageWorker(int threads) {
#ifndef __EMSCRIPTEN__
    // At least one thread starts even for 0 or less, otherwise submitted jobs would wait for ever.
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { run(); });
#else
    (void)threads;
#endif
}

bool ImageWorker::waitForAll(double maxSeconds) {
#ifdef __EMSCRIPTEN__
    (void)maxSeconds;
    return true;  // jobs are done at each take
#else
    Unfinished& u = unfinished();
    std::unique_lock lock(u.mutex);
    // Covers the jobs of all workers, and results not yet taken count as finished. False means the
    // time ran out first.
    return u.done.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                           [&u] { return u.count <= 0; });
#endif
}

ImageWorker::~ImageWorker() {
    long queued;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queued = static_cast<long>(jobs_.size());
        jobs_.clear();
    }
    // Only queued jobs are uncounted here; one in hand runs to its end, which the join waits for,
    // and workOne uncounts it.
    countJobs(-queued);
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::uint64_t ImageWorker::submit(Job job) {
    std::lock_guard lock(mutex_);
    const std::uint64_t ticket = next_++;
    jobs_.emplace_back(ticket, std::move(job));
    // Counted while mutex_ is held, so no thread can pick the job up and uncount it first. Code
    // holding the count's mutex must therefore never ask for mutex_.
    countJobs(1);
    wake_.notify_one();
    return ticket;
}

void ImageWorker::cancel(std::uint64_t ticket) {
    std::lock_guard lock(mutex_);
    countJobs(-static_cast<long>(
        std::erase_if(jobs_, [ticket](const auto& j) { return j.first == ticket; })));
    std::erase_if(done_, [ticket](const Result& r) { return r.ticket == ticket; });
    // A decode under way is not interrupted; its ticket is noted so that workOne throws the result
    // away.
    if (std::find(inHand_.begin(), inHand_.end(), ticket) != inHand_.end())
        dropped_.push_back(ticket);
}

std::optional<ImageWorker::Result> ImageWorker::take(std::uint64_t ticket) {
#ifdef __EMSCRIPTEN__
    workOne();
#endif
    std::lock_guard lock(mutex_);
    auto it = std::find_if(done_.begin(), done_.end(),
                           [ticket](const Result& r) { return r.ticket == ticket; });
    // Unfinished, cancelled, already taken and unknown tickets all look the same here.
    if (it == done_.end()) return std::nullopt;
    Result r = std::move(*it);
    done_.erase(it);
    return r;
}

std::optional<ImageWorker::Result> ImageWorker::takeOldest() {
#ifdef __EMSCRIPTEN__
    workOne();
#endif
    std::lock_guard lock(mutex_);
    if (done_.empty()) return std::nullopt;
    Result r = std::move(done_.front());
    done_.pop_front();
    return r;
}

size_t ImageWorker::pending() const {
    std::lock_guard lock(mutex_);
    // Untaken results are included: 2 queued, 1 in hand but cancelled and 1 done give 2 + 1 - 1 +
    // 1 = 3.
    return jobs_.size() + inHand_.size() - dropped_.size() + done_.size();
}

bool ImageWorker::workOne() {
    std::uint64_t ticket;
    Job job;
    {
        std::lock_guard lock(mutex_);
        if (stop_ || jobs_.empty()) return false;
        ticket = jobs_.front().first;
        job = std::move(jobs_.front().second);
        jobs_.pop_front();
        inHand_.push_back(ticket);
    }
    Decoder decoder;
    {
        std::lock_guard lock(decoderMutex());
        // Copied out so that the lock is not held during a decode, which would make the workers
        // take turns.
        decoder = decoderSlot();
    }
    Result r;
    r.ticket = ticket;
    r.image = decoder ? decoder(job, &r.error) : realDecode(job, &r.error);
    // The follow-up step runs on the decoding thread and can still turn the picture into a
    // failure.
    if (r.image && job.then && !job.then(*r.image, &r.error)) r.image.reset();
    if (r.image)
        r.error.clear();
    else if (r.error.empty())
        r.error = "cannot decode the picture";
    {
        std::lock_guard lock(mutex_);
        std::erase(inHand_, ticket);
        if (auto d = std::find(dropped_.begin(), dropped_.end(), ticket); d != dropped_.end())
            dropped_.erase(d);
        else
            done_.push_back(std::move(r));
    }
    countJobs(-1);  // after the result is there to take
    return true;
}

void ImageWorker::run() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) break;
        }
        // Another thread may have taken the job since the lock was released; workOne looks again
        // and then does nothing.
        workOne();
    }
    endImageThread();
}

}  // namespace eng
