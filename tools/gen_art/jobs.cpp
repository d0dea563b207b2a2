/*
 * Spreads a list of jobs over a few threads and reads the programs' command line. Workers draw job
 * numbers from one atomic counter, so no job runs twice and a slow one doesn't hold up the rest.
 */
#include "jobs.h"

#include <stdexcept>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace art {

void runJobs(std::vector<std::function<void()>>& jobs) {
    // The cores this process may use (a CI box may pin it to a few), at most one per job.
    unsigned n = std::thread::hardware_concurrency();
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) n = unsigned(CPU_COUNT(&cpus));
    // With 16 cores and 3 jobs this gives 3; an unknown core count of 0 becomes 1.
    n = std::clamp(n, 1u, std::min(8u, unsigned(std::max<size_t>(1, jobs.size()))));
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failMutex;
    auto worker = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                jobs[i]();
            } catch (...) {
                // A failed job doesn't stop the others; later failures are dropped.
                std::lock_guard<std::mutex> lock(failMutex);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < n; ++t) threads.emplace_back(worker);
    // The calling thread works too, which is why the loop above starts at 1.
    worker();
    for (auto& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

Args parseArgs(int argc, char** argv, const char* program) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        // A flag with no value after it falls through to the error.
        if ((k == "--out" || k == "--stamp") && i + 1 < argc) {
            (k == "--out" ? a.out : a.stamp) = argv[++i];
        } else {
            throw std::runtime_error("unknown argument " + k);
        }
    }
    if (a.out.empty())
        throw std::runtime_error(std::string("usage: ") + program + " --out DIR [--stamp FILE]");
    return a;
}

}  // namespace art
