#pragma once
// A notification with any number of subscribers. Raising calls a snapshot of the handlers, so a
// handler may subscribe or unsubscribe (itself or others) while the event is being raised.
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
        list_->entries.push_back({id, std::make_shared<Handler>(std::move(h))});
        std::weak_ptr<List> weak = list_;
        return Subscription([weak, id] {
            if (auto l = weak.lock()) l->remove(id);
        });
    }

    // Handlers added during the raise are not called; handlers removed during it are skipped.
    void raise(Args... args) const {
        if (list_->entries.empty()) return;
        auto snapshot = list_->entries;
        for (auto& e : snapshot) {
            if (!list_->contains(e.id)) continue;
            (*e.fn)(args...);
        }
    }

    size_t size() const { return list_->entries.size(); }
    void clear() { list_->entries.clear(); }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Handler> fn;
    };
    struct List {
        std::vector<Entry> entries;
        uint64_t nextId = 0;
        void remove(uint64_t id) {
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it->id == id) {
                    entries.erase(it);
                    return;
                }
        }
        bool contains(uint64_t id) const {
            for (auto& e : entries)
                if (e.id == id) return true;
            return false;
        }
    };
    std::shared_ptr<List> list_;
};

}  // namespace eng
