#include "engine/later_files.h"

#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace {
std::optional<LaterFiles>& testState() {
    static std::optional<LaterFiles> state;
    return state;
}
}  // namespace

LaterFiles laterFiles() {
    if (testState()) return *testState();
    LaterFiles f;
#ifdef __EMSCRIPTEN__
    // Module.rummyLater is the page's later load (web/pre.js): -1 while there is none to wait
    // for, else the fraction arrived, plus 2 when the last try failed.
    const double v = EM_ASM_DOUBLE({
        var l = Module.rummyLater;
        if (!l || l.done) return -1;
        var f = l.total > 0 ? Math.min(1, l.loaded / l.total) : 0;
        return l.failed ? f + 2 : f;
    });
    if (v >= 0) {
        f.coming = true;
        f.failed = v >= 2;
        f.fraction = static_cast<float>(f.failed ? v - 2 : v);
    }
#endif
    return f;
}

void setLaterFilesForTest(LaterFiles state) {
    testState() = state;
}

void clearLaterFilesForTest() {
    testState().reset();
}

}  // namespace eng
