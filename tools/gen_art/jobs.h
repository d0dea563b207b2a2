#pragma once
// A small pool for the art programs: each job draws and writes its own pictures.
#include <functional>
#include <string>
#include <vector>

namespace art {

// Runs the jobs on up to eight threads (no more than the cores this process may use); the
// first failure is rethrown once all have stopped.
void runJobs(std::vector<std::function<void()>>& jobs);

// The command line every art program takes: --out DIR [--stamp FILE].
struct Args {
    std::string out, stamp;
};
Args parseArgs(int argc, char** argv, const char* program);

}  // namespace art
