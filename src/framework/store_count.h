#pragma once
// The count of stores into data elements, process-wide: a value, a unit, a list, a range, a
// flag or a note of the converter's value stored anywhere bumps it. What is derived from the
// data set where it is read (an element's input-error mark, the data-set state) is cached
// against it: a cache taken at another count is stale. One count for every instance keeps the
// stores free of a way back to their container; an instance whose cache a store elsewhere
// drops derives again, which costs time, never a wrong answer.

#include <atomic>
#include <cstdint>

namespace framework {

inline std::atomic<uint64_t> g_StoreCount{0};

inline void CountStore() noexcept {
    g_StoreCount.fetch_add(1, std::memory_order_relaxed);
}

inline uint64_t StoreCount() noexcept {
    return g_StoreCount.load(std::memory_order_relaxed);
}

}  // namespace framework
