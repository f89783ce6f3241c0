// A record of the run that counts every entry and keeps only the most recent ones, so a record
// written on every frame of a long run keeps a flat memory while tests and the run report still
// read its latest entries in order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace seaside {

// Entries each record keeps unless told otherwise.
inline constexpr size_t kRecentEntries = 1000;

template <class T> class RecentEntries {
public:
    using value_type = T;
    using const_iterator = typename std::deque<T>::const_iterator;
    using iterator = const_iterator;

    explicit RecentEntries(size_t capacity = kRecentEntries) : capacity_(capacity) {}

    // Keeps the entry, forgetting the oldest one kept when full.
    void push(T entry) {
        ++total_;
        if (capacity_ == 0) return;
        if (entries_.size() == capacity_) entries_.pop_front();
        entries_.push_back(std::move(entry));
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const T& operator[](size_t index) const { return entries_[index]; }
    const T& front() const { return entries_.front(); }
    const T& back() const { return entries_.back(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::vector<T> toVector() const { return {entries_.begin(), entries_.end()}; }

    // Entries pushed since the start or the last clear, and how many of them are no longer kept.
    int64_t total() const { return total_; }
    int64_t dropped() const { return total_ - static_cast<int64_t>(entries_.size()); }

    size_t capacity() const { return capacity_; }
    // Lowering it forgets the oldest entries beyond it.
    void setCapacity(size_t capacity) {
        capacity_ = capacity;
        while (entries_.size() > capacity_) entries_.pop_front();
    }
    void clear() {
        entries_.clear();
        total_ = 0;
    }

    friend bool operator==(const RecentEntries& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::deque<T> entries_;
    int64_t total_ = 0;
    size_t capacity_;
};

} // namespace seaside
