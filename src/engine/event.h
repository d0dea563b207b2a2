#pragma once
// A notification with any number of subscribers. Raising calls a snapshot of the handlers, so a
// handler may subscribe or unsubscribe (itself or others) while the event is being raised.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/pool.h"

namespace eng {

// Unsubscribes when destroyed or reset. Keep it in the object whose handler it guards.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::move(o.cancel_);
            o.cancel_ = nullptr;
        }
        return *this;
    }
    ~Subscription() { reset(); }
    void reset() {
        if (cancel_) {
            auto c = std::move(cancel_);
            cancel_ = nullptr;
            c();
        }
    }
    explicit operator bool() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : list_(new List) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        list_->eventGone = true;
        // The handlers go with the event; a raise in progress finishes first.
        if (list_->depth == 0) list_->entries.clear();
        list_->drop();
    }

    [[nodiscard]] Subscription subscribe(Handler h) {
        List* l = list_;
        const uint64_t id = ++l->nextId;
        l->entries.push_back({id, std::unique_ptr<Slot>(new Slot{std::move(h)}), nullptr});
        l->hold();  // the subscription's; once the event is gone, cancelling finds nothing
        return Subscription([l, id] {
            l->remove(id);
            l->drop();
        });
    }

    // Handlers added during the raise are not called; handlers removed during it are skipped.
    // No copy is taken: while a raise runs, removals only mark their entry, and the entries
    // are swept when the outermost raise ends.
    void raise(Args... args) const {
        if (list_->entries.empty()) return;
        // A handler may destroy the event's owner: the list stays until the raise ends.
        const Raising r(list_);
        List* l = list_;
        const size_t n = l->entries.size();
        for (size_t i = 0; i < n; ++i) {
            if (!l->entries[i].slot) continue;
            Handler* fn = &l->entries[i].slot->fn;  // stays put if the vector grows
            (*fn)(args...);
        }
    }

    size_t size() const { return list_->entries.size() - list_->dead; }
    void clear() {
        for (auto& e : list_->entries) list_->remove(e.id);
    }

private:
    // A handler in storage of its own, so it stays put while the list grows.
    struct Slot {
        ENG_POOLED_NEW
        Handler fn;
    };
    struct Entry {
        uint64_t id;
        std::unique_ptr<Slot> slot;  // empty once removed during a raise
        std::unique_ptr<Slot> doomed;
    };
    // Shared by the event, its subscriptions and the raises in progress, with a plain count
    // of holders: events are raised and subscribed to on the game's thread only.
    struct List {
        ENG_POOLED_NEW
        std::vector<Entry, pool::Allocator<Entry>> entries;
        uint64_t nextId = 0;
        uint32_t holders = 1;  // the event
        int depth = 0;         // raises in progress
        size_t dead = 0;       // entries removed while raising
        bool eventGone = false;
        void hold() { ++holders; }
        void drop() {
            if (--holders == 0) delete this;
        }
        void remove(uint64_t id) {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->id != id || !it->slot) continue;
                if (depth > 0) {
                    // The handler may be the one running: keep it alive until the sweep.
                    it->doomed = std::move(it->slot);
                    ++dead;
                } else {
                    entries.erase(it);
                }
                return;
            }
        }
        void sweep() {
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [](const Entry& e) { return !e.slot; }),
                          entries.end());
            dead = 0;
        }
    };
    struct Raising {
        List* l;
        explicit Raising(List* list) : l(list) {
            l->hold();
            ++l->depth;
        }
        ~Raising() {
            if (--l->depth == 0) {
                if (l->eventGone)
                    l->entries.clear();
                else if (l->dead)
                    l->sweep();
            }
            l->drop();
        }
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;
    };
    List* list_;
};

}  // namespace eng
