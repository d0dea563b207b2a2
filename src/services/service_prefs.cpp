/*
 * Keeps the process-wide pointer to the store in use, starting at the in-memory one, and resolves
 * the store link from the environment.
 */
#include "services/service_prefs.h"

#include <cstdlib>

namespace rummy {
namespace {
ServicePrefs::MemoryStore g_memory;
ServicePrefs::Store* g_store = &g_memory;
}  // namespace

int ServicePrefs::MemoryStore::getInt(const std::string& key) {
    // Looking up with find keeps a read from adding an entry.
    auto it = ints_.find(key);
    return it == ints_.end() ? 0 : it->second;
}

std::string ServicePrefs::MemoryStore::getString(const std::string& key) {
    auto it = strings_.find(key);
    return it == strings_.end() ? std::string() : it->second;
}

// The store is borrowed, so it must outlive its use here, and values are not carried over from the
// previous one.
void ServicePrefs::setStore(Store* store) { g_store = store ? store : &g_memory; }
ServicePrefs::Store& ServicePrefs::store() { return *g_store; }

std::string playStoreLink() {
    const char* v = std::getenv("RUMMY_PLAYSTORELINK");
    return (v && *v) ? std::string(v) : std::string(kDefaultPlayStoreLink);
}

}  // namespace rummy
