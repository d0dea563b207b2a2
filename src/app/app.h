#pragma once
#include "app/options.h"

namespace rummy {
// Runs the game with the given options; returns the process exit status.
int runApp(const Options& options);
}  // namespace rummy
