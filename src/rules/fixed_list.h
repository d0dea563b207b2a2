#pragma once
// A list with its room inline, for rule code that must not touch the heap. Adding past the
// capacity drops the item and marks the list overflowed instead of writing out of bounds.
#include <array>
#include <span>

namespace rummy {

template <class T, int N>
class FixedList {
  public:
    static constexpr int kCapacity = N;

    // The room is left uninitialised and only [0, size) is ever read or copied: these lists
    // are made on every classification.
    FixedList() {}
    FixedList(const FixedList& o) { *this = o; }
    FixedList& operator=(const FixedList& o) {
        if (this == &o) return *this;
        size_ = o.size_;
        overflowed_ = o.overflowed_;
        for (int i = 0; i < size_; ++i) items_[i] = o.items_[i];
        return *this;
    }

    bool push_back(const T& v) {
        if (size_ >= N) {
            overflowed_ = true;
            return false;
        }
        items_[size_++] = v;
        return true;
    }
    bool push_front(const T& v) {
        if (size_ >= N) {
            overflowed_ = true;
            return false;
        }
        for (int i = size_; i > 0; --i) items_[i] = items_[i - 1];
        items_[0] = v;
        ++size_;
        return true;
    }
    void pop_back() {
        if (size_ > 0) --size_;
    }
    // Takes out the item at `index`; the ones after it move down.
    void erase(int index) {
        if (index < 0 || index >= size_) return;
        for (int i = index; i + 1 < size_; ++i) items_[i] = items_[i + 1];
        --size_;
    }
    void clear() {
        size_ = 0;
        overflowed_ = false;
    }

    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ >= N; }
    // Something was dropped for want of room.
    bool overflowed() const { return overflowed_; }

    T& operator[](int i) { return items_[i]; }
    const T& operator[](int i) const { return items_[i]; }
    T& front() { return items_[0]; }
    const T& front() const { return items_[0]; }
    T& back() { return items_[size_ - 1]; }
    const T& back() const { return items_[size_ - 1]; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }
    std::span<T> span() { return {items_.data(), static_cast<size_t>(size_)}; }
    std::span<const T> span() const { return {items_.data(), static_cast<size_t>(size_)}; }

  private:
    std::array<T, N> items_;
    int size_ = 0;
    bool overflowed_ = false;
};

}  // namespace rummy
