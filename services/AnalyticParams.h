#pragma once
// A map of named analytics parameters that keeps the order in which they were added (the
// debug echo and the recorded events show them in that order). Setting a name that is
// already there replaces its value in place. Clear keeps the storage, so a map reused for
// every event allocates nothing once warm.
//
// A map is owned by its caller: the routing reads it during LogEvent and keeps nothing.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/AnalyticValue.h"

class AnalyticParams {
 public:
  using Entry = std::pair<std::string, AnalyticValue>;

  AnalyticParams() = default;
  AnalyticParams(std::initializer_list<Entry> entries);

  void Add(std::string_view key, AnalyticValue value);
  void Clear() { size_ = 0; }

  [[nodiscard]] bool Empty() const { return size_ == 0; }
  [[nodiscard]] std::size_t Count() const { return size_; }
  // The value of `key`, or null.
  [[nodiscard]] const AnalyticValue* Find(std::string_view key) const;

  [[nodiscard]] const Entry* begin() const { return entries_.data(); }
  [[nodiscard]] const Entry* end() const { return entries_.data() + size_; }

 private:
  std::vector<Entry> entries_;  // the first size_ are in use; the rest keep their storage
  std::size_t size_ = 0;
};
