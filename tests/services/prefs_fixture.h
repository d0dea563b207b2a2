#pragma once
// A fresh, empty preference store (in memory) for one test.
#include "engine/prefs.h"
#include "store/user_prefs.h"

namespace rummy::testing {
struct FreshPrefs {
    FreshPrefs() { eng::Prefs::useInMemory(); }
    ~FreshPrefs() { eng::Prefs::useInMemory(); }
};
}  // namespace rummy::testing
