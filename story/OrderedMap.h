#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace fk {

// A map that keeps its keys in the order they were first stored. Story variables are filled into texts and written
// back in that order, and there are only a handful of them, so a linear search over a vector is enough.
template <class K, class V> class OrderedMap {
public:
  using value_type = std::pair<K, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  // Replaces the value of a present key in place (its position is kept) or appends a new entry.
  void Set(const K& key, V value) {
    if (V* found = Find(key)) {
      *found = std::move(value);
      return;
    }
    entries_.emplace_back(key, std::move(value));
  }

  V* Find(const K& key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
  }
  const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

  bool Contains(const K& key) const { return Find(key) != nullptr; }

  bool Erase(const K& key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }

  void Clear() { entries_.clear(); }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

private:
  std::vector<value_type> entries_;
};

} // namespace fk
