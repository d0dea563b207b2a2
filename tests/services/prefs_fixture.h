#pragma once
// A fresh, empty preference store for one test.
#include "services/service_prefs.h"

namespace rummy::testing {
struct FreshPrefs {
    ServicePrefs::MemoryStore store;
    FreshPrefs() { ServicePrefs::setStore(&store); }
    ~FreshPrefs() { ServicePrefs::setStore(nullptr); }
};
}  // namespace rummy::testing
