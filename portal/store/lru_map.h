#pragma once
// A map that holds at most `capacity` values and lets the least recently used ones go. Not
// thread-safe: its owner holds the lock.

#include <cstddef>
#include <list>
#include <map>
#include <utility>

namespace qc::portal::store {

template <class Key, class Value>
class LruMap {
 public:
  explicit LruMap(std::size_t capacity) : capacity_(capacity) {}

  // The value for the key, marked as just used; nullptr when there is none.
  Value* Find(const Key& key) {
    auto found = index_.find(key);
    if (found == index_.end())
      return nullptr;
    items_.splice(items_.begin(), items_, found->second);
    return &found->second->second;
  }

  void Put(const Key& key, Value value) {
    if (Value* held = Find(key)) {
      *held = std::move(value);
      return;
    }
    items_.emplace_front(key, std::move(value));
    index_.emplace(key, items_.begin());
    while (items_.size() > capacity_) {
      index_.erase(items_.back().first);
      items_.pop_back();
    }
  }

  std::size_t size() const { return items_.size(); }

 private:
  std::size_t capacity_;
  std::list<std::pair<Key, Value>> items_;  // most recently used first
  std::map<Key, typename std::list<std::pair<Key, Value>>::iterator> index_;
};

}  // namespace qc::portal::store
