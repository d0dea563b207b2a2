#include "engine/log.h"

#include <cstdio>

namespace eng {
namespace {
bool g_enabled = true;
Log::Capture* g_capture = nullptr;
}  // namespace

void Log::write(std::string_view line) {
    if (g_capture) {
        // Captures see every line, so tests can check what a disabled build would have said.
        g_capture->lines_.emplace_back(line);
        return;
    }
    if (!g_enabled) return;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::setEnabled(bool on) { g_enabled = on; }
bool Log::enabled() { return g_enabled; }

Log::Capture::Capture() : previous_(g_capture) { g_capture = this; }
Log::Capture::~Capture() { g_capture = previous_; }

int Log::Capture::count(std::string_view needle) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace eng
