#pragma once
// A notification with any number of subscribers. Raising calls a snapshot of the handlers, so a
// handler may subscribe or unsubscribe (itself or others) while the event is being raised.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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

    Event() : list_(std::make_shared<List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription subscribe(Handler h) {
        const uint64_t id = ++list_->nextId;
        list_->entries.push_back({id, std::make_unique<Handler>(std::move(h)), nullptr});
        std::weak_ptr<List> weak = list_;
        return Subscription([weak, id] {
            if (auto l = weak.lock()) l->remove(id);
        });
    }

    // Handlers added during the raise are not called; handlers removed during it are skipped.
    // No copy is taken: while a raise runs, removals only mark their entry, and the entries
    // are swept when the outermost raise ends.
    void raise(Args... args) const {
        if (list_->entries.empty()) return;
        const std::shared_ptr<List> l = list_;  // a handler may destroy the event's owner
        ++l->depth;
        const size_t n = l->entries.size();
        for (size_t i = 0; i < n; ++i) {
            if (!l->entries[i].fn) continue;
            Handler* fn = l->entries[i].fn.get();  // stays put if the vector grows
            (*fn)(args...);
        }
        if (--l->depth == 0 && l->dead) l->sweep();
    }

    size_t size() const { return list_->entries.size() - list_->dead; }
    void clear() {
        for (auto& e : list_->entries) list_->remove(e.id);
    }

private:
    struct Entry {
        uint64_t id;
        std::unique_ptr<Handler> fn;  // empty once removed during a raise
        std::unique_ptr<Handler> doomed;
    };
    struct List {
        std::vector<Entry> entries;
        uint64_t nextId = 0;
        int depth = 0;    // raises in progress
        size_t dead = 0;  // entries removed while raising
        void remove(uint64_t id) {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->id != id || !it->fn) continue;
                if (depth > 0) {
                    // The handler may be the one running: keep it alive until the sweep.
                    it->doomed = std::move(it->fn);
                    ++dead;
                } else {
                    entries.erase(it);
                }
                return;
            }
        }
        void sweep() {
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [](const Entry& e) { return !e.fn; }),
                          entries.end());
            dead = 0;
        }
    };
    std::shared_ptr<List> list_;
};

}  // namespace eng
