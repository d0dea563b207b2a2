#include "store/purse.h"

#include "engine/prefs.h"
#include "store/user_prefs.h"

namespace rummy {

std::int64_t Purse::coins() {
    return UserPrefs::Coins.get();
}

std::int64_t Purse::add(std::int64_t amount) {
    const std::int64_t now = coins();
    // Saturating: the purse is at most CoinsProperty::kMax, an amount anything a caller has.
    std::int64_t next = 0;
    if (__builtin_add_overflow(now, amount, &next)) next = amount > 0 ? CoinsProperty::kMax : 0;
    return set(next);
}

std::int64_t Purse::set(std::int64_t value) {
    UserPrefs::Coins = value;
    eng::Prefs::global().afterCommit([] { changed().raise(coins()); });
    return coins();
}

eng::Event<std::int64_t>& Purse::changed() {
    static eng::Event<std::int64_t> event;
    return event;
}

}  // namespace rummy
