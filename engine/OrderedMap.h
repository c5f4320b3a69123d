#pragma once

#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// A map that keeps its keys in the order they were first stored (story variables are filled into texts and written
// back in that order). Its contents may come from a server document, so lookups go through an index rather than a
// scan: an ordered tree, whose worst case no choice of keys can degrade. Erased entries leave a hole that iteration
// skips; the holes are squeezed out once they outnumber the entries, so a long run of erasures stays linear.
template <class K, class V> class OrderedMap {
  using Slot = std::optional<std::pair<K, V>>; // empty: an erased entry
  using Slots = std::vector<Slot>;

public:
  using value_type = std::pair<K, V>;

  // Walks the entries in stored order.
  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = OrderedMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    reference operator*() const { return **at_; }
    pointer operator->() const { return &**at_; }
    const_iterator& operator++() {
      ++at_;
      SkipHoles();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

  private:
    friend class OrderedMap;
    const_iterator(typename Slots::const_iterator at, typename Slots::const_iterator end) : at_(at), end_(end) {
      SkipHoles();
    }
    void SkipHoles() {
      while (at_ != end_ && !at_->has_value()) ++at_;
    }

    typename Slots::const_iterator at_{};
    typename Slots::const_iterator end_{};
  };

  // Replaces the value of a present key in place (its position is kept) or appends a new entry.
  void Set(const K& key, V value) {
    const auto [at, added] = index_.try_emplace(key, slots_.size());
    if (!added) {
      slots_[at->second]->second = std::move(value);
      return;
    }
    try {
      slots_.emplace_back(std::in_place, key, std::move(value));
    } catch (...) {
      index_.erase(at);
      throw;
    }
  }

  V* Find(const K& key) {
    const auto at = index_.find(key);
    return at == index_.end() ? nullptr : &slots_[at->second]->second;
  }
  const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

  bool Contains(const K& key) const { return index_.find(key) != index_.end(); }

  bool Erase(const K& key) {
    const auto at = index_.find(key);
    if (at == index_.end()) return false;
    slots_[at->second].reset();
    index_.erase(at);
    ++holes_;
    while (!slots_.empty() && !slots_.back().has_value()) {
      slots_.pop_back();
      --holes_;
    }
    if (holes_ > index_.size()) Squeeze();
    return true;
  }

  void Clear() {
    slots_.clear();
    index_.clear();
    holes_ = 0;
  }
  std::size_t Size() const { return index_.size(); }
  bool Empty() const { return index_.empty(); }
  const_iterator begin() const { return {slots_.begin(), slots_.end()}; }
  const_iterator end() const { return {slots_.end(), slots_.end()}; }

private:
  // Closes the holes left by erasures and points the index at the entries' new places.
  void Squeeze() {
    std::size_t kept = 0;
    for (Slot& slot : slots_) {
      if (!slot) continue;
      index_.find(slot->first)->second = kept;
      if (&slots_[kept] != &slot) slots_[kept] = std::move(slot);
      ++kept;
    }
    slots_.resize(kept);
    holes_ = 0;
  }

  Slots slots_;
  std::map<K, std::size_t> index_; // key -> its slot
  std::size_t holes_ = 0;
};

} // namespace engine
