/*
 * Stores parameters in a vector whose slots are reused after Clear, finding names by a linear scan
 * of the live part.
 */
#include "services/AnalyticParams.h"

AnalyticParams::AnalyticParams(std::initializer_list<Entry> entries) {
  for (const Entry& entry : entries) Add(entry.first, entry.second);
}

void AnalyticParams::Add(std::string_view key, AnalyticValue value) {
  for (std::size_t i = 0; i < size_; ++i) {
    if (entries_[i].first == key) {
      entries_[i].second = std::move(value);
      return;
    }
  }
  if (size_ < entries_.size()) {
    // A slot left over from before Clear is overwritten, so its string can reuse its memory; size_
    // never exceeds entries_.size().
    entries_[size_].first.assign(key);
    entries_[size_].second = std::move(value);
  } else {
    entries_.emplace_back(std::string(key), std::move(value));
  }
  ++size_;
}

const AnalyticValue* AnalyticParams::Find(std::string_view key) const {
  for (const Entry& entry : *this) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}
