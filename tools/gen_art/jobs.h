#pragma once
// A small pool for the art programs: each job draws and writes its own pictures.
#include <functional>
#include <vector>

namespace art {

// Runs the jobs on up to eight threads (no more than the cores this process may use); the
// first failure is rethrown once all have stopped.
void runJobs(std::vector<std::function<void()>>& jobs);

}  // namespace art
