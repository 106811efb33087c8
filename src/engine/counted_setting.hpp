#pragma once
// Counts of edits, and settings whose every assignment counts as one: a result worked out
// from many such settings holds while their count stays the same.

#include <atomic>
#include <cstdint>

namespace rr::platform {

// A count of edits over the whole program, bumped and read from any thread.
class EditCount {
  public:
    std::uint64_t read() const { return count_.load(std::memory_order_relaxed); }
    void note() { count_.fetch_add(1, std::memory_order_relaxed); }

  private:
    std::atomic<std::uint64_t> count_{0};
};

// A setting read as its value and assigned whole, each assignment that changes it counted
// by `Note` (a component that sets the same value every frame keeps the caches built on it).
template <class T, void (*Note)()>
class CountedSetting {
  public:
    CountedSetting(const T& v) : value_(v) {}
    CountedSetting(const CountedSetting&) = default;
    CountedSetting& operator=(const T& v) {
        if (value_ == v) return *this;
        value_ = v;
        Note();
        return *this;
    }
    CountedSetting& operator=(const CountedSetting& o) { return *this = o.value_; }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    friend bool operator==(const CountedSetting& a, const T& b) { return a.value_ == b; }

  private:
    T value_;
};

}  // namespace rr::platform
