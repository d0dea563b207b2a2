#pragma once
// One card of a bot's hand as the rules see it: its shared value, the group it last joined and
// what the player would see of it. The bot's screen layer mirrors these fields onto the card's
// screen object; nothing here touches the screen.
#include <span>
#include <type_traits>

#include "rules/card_value.h"
#include "rules/fixed_list.h"

namespace rummy {

class BotCardGroup;

// A hand holds 13 cards, 14 between draw and discard; the rest is headroom.
inline constexpr int kMaxBotCards = 16;

struct BotCard {
    CardValue* cardValue = nullptr;
    // The group it last joined; nullptr for a card that never joined one (a drawn card before
    // it is placed, a card drawn to be thrown back).
    BotCardGroup* groupParent = nullptr;

    // What is shown.
    int displayPos = 0;  // position among its group's shown cards, left to right
    bool isFaceUp = false;
    bool raised = false;        // the selection lift, local offset (0, 40, 0)
    bool badge = false;         // the wild-joker badge (shown once, never hidden)
    bool tinted = false;        // the cyan tint of a card just drawn
    bool draggable = true;      // the card template is draggable; bots switch it off
    bool buttonEnabled = true;  // ShowCards() switches it off: the player never taps bot cards

    // Index in the hand's card store; the screen layer keeps the card's object under it.
    int slot = -1;

    void saveGroupParent(BotCardGroup* g) { groupParent = g; }
    // Card::ViewCard: face or back, the lift undone, the badge shown on a wild joker.
    void ViewCard() {
        raised = false;
        if (cardValue && cardValue->isWildJoker()) badge = true;
    }
};

// The lists of the bot code: FixedList's room inline and its interface (rules/fixed_list.h),
// and items dropped in place, which the bots' rules do all the time. Dropping an item forgets
// an earlier overflow, as a list rebuilt without the item would.
template <class T, int N>
class BotList {
  public:
    static constexpr int kCapacity = N;

    // The room is left uninitialised (items are not even default-constructed, so a hand's
    // many lists cost nothing to make); only [0, size) is ever read or copied.
    BotList() {}
    BotList(const BotList& o) { *this = o; }
    BotList& operator=(const BotList& o) {
        if (this == &o) return *this;
        size_ = o.size_;
        overflowed_ = o.overflowed_;
        for (int i = 0; i < size_; ++i) room_.items[i] = o.room_.items[i];
        return *this;
    }

    bool push_back(const T& v) {
        if (size_ >= N) {
            overflowed_ = true;
            return false;
        }
        room_.items[size_++] = v;
        return true;
    }
    bool push_front(const T& v) {
        if (size_ >= N) {
            overflowed_ = true;
            return false;
        }
        for (int i = size_; i > 0; --i) room_.items[i] = room_.items[i - 1];
        room_.items[0] = v;
        ++size_;
        return true;
    }
    void clear() {
        size_ = 0;
        overflowed_ = false;
    }
    // Drops item i; the rest keep their order.
    void eraseAt(int i) {
        for (int j = i + 1; j < size_; ++j) room_.items[j - 1] = room_.items[j];
        --size_;
        overflowed_ = false;
    }
    // Drops every item equal to v; the count dropped.
    template <class U>
    int eraseAll(const U& v) {
        int kept = 0;
        for (int i = 0; i < size_; ++i)
            if (!(room_.items[i] == v)) room_.items[kept++] = room_.items[i];
        const int dropped = size_ - kept;
        if (dropped > 0) {
            size_ = kept;
            overflowed_ = false;
        }
        return dropped;
    }
    // Position of the first item equal to v, or -1.
    template <class U>
    int indexOf(const U& v) const {
        for (int i = 0; i < size_; ++i)
            if (room_.items[i] == v) return i;
        return -1;
    }

    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ >= N; }
    bool overflowed() const { return overflowed_; }

    T& operator[](int i) { return room_.items[i]; }
    const T& operator[](int i) const { return room_.items[i]; }
    T& front() { return room_.items[0]; }
    const T& front() const { return room_.items[0]; }
    T& back() { return room_.items[size_ - 1]; }
    const T& back() const { return room_.items[size_ - 1]; }
    T* begin() { return room_.items; }
    T* end() { return room_.items + size_; }
    const T* begin() const { return room_.items; }
    const T* end() const { return room_.items + size_; }
    std::span<T> span() { return {room_.items, static_cast<size_t>(size_)}; }
    std::span<const T> span() const { return {room_.items, static_cast<size_t>(size_)}; }

  private:
    // T is a pointer or a plain value with trivial copies and destruction: an item comes to
    // life when it is assigned.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    union Room {
        Room() {}
        T items[N];
    } room_;
    int size_ = 0;
    bool overflowed_ = false;
};

using BotCardList = BotList<BotCard*, kMaxBotCards>;
using BotCardSpan = std::span<BotCard* const>;

}  // namespace rummy
