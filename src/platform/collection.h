#pragma once
// Ordered collection of items with optional string keys that ignore ASCII case, with the
// error behaviour of the original Collection object. Positions are 1-based. Key lookup goes
// through a hash index, so it stays cheap for large collections. Items live in a vector:
// references and pointers from Item/Find are invalidated by Add*, Remove and Clear.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace platform {

template <class T>
class Collection {
  public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    // Appends item; an empty key means no key. A key already present raises 457.
    void Add(T item, std::string_view key = {}) { Insert(items_.size(), std::move(item), key); }
    // Inserts item before / after the item at a 1-based position; a position outside
    // 1..Count raises 5.
    void AddBefore(T item, std::string_view key, size_t before) {
        Insert(CheckedIndex(before), std::move(item), key);
    }
    void AddAfter(T item, std::string_view key, size_t after) {
        Insert(CheckedIndex(after) + 1, std::move(item), key);
    }

    // Item at a 1-based position or with a key; missing raises 5.
    T& Item(size_t index1) { return items_[CheckedIndex(index1)]; }
    const T& Item(size_t index1) const { return items_[CheckedIndex(index1)]; }
    T& Item(std::string_view key) { return items_[CheckedKeyIndex(key)]; }
    const T& Item(std::string_view key) const { return items_[CheckedKeyIndex(key)]; }

    bool Exists(std::string_view key) const { return index_.contains(Fold(key)); }
    // Item with key, or nullptr.
    T* Find(std::string_view key) {
        const auto it = index_.find(Fold(key));
        return it == index_.end() ? nullptr : &items_[it->second];
    }
    const T* Find(std::string_view key) const {
        const auto it = index_.find(Fold(key));
        return it == index_.end() ? nullptr : &items_[it->second];
    }

    // Removes the item at a 1-based position or with a key; missing raises 5.
    void Remove(size_t index1) { Erase(CheckedIndex(index1)); }
    void Remove(std::string_view key) { Erase(CheckedKeyIndex(key)); }

    size_t Count() const { return items_.size(); }
    void Clear() {
        items_.clear();
        keys_.clear();
        index_.clear();
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

  private:
    static std::string Fold(std::string_view key) { return LCase(key); }

    size_t CheckedIndex(size_t index1) const {
        if (index1 < 1 || index1 > items_.size()) RaiseError(vbErrInvalidCall);
        return index1 - 1;
    }
    size_t CheckedKeyIndex(std::string_view key) const {
        const auto it = index_.find(Fold(key));
        if (it == index_.end()) RaiseError(vbErrInvalidCall);
        return it->second;
    }

    // Positions from `from` on have moved; point their keys at the new positions.
    void Reindex(size_t from) {
        for (size_t i = from; i < keys_.size(); ++i) {
            if (!keys_[i].empty()) index_[keys_[i]] = i;
        }
    }

    void Insert(size_t pos, T item, std::string_view key) {
        std::string folded = Fold(key);
        if (!folded.empty() && index_.contains(folded)) RaiseError(vbErrKeyExists);
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
        keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(folded));
        Reindex(pos);
    }

    void Erase(size_t pos) {
        if (!keys_[pos].empty()) index_.erase(keys_[pos]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
        keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(pos));
        Reindex(pos);
    }

    std::vector<T> items_;
    std::vector<std::string> keys_;  // folded key per item; empty when the item has none
    std::unordered_map<std::string, size_t> index_;  // folded key -> 0-based position
};

}  // namespace platform
