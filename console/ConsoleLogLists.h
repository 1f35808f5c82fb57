#pragma once
// The console's log lists, one per LogInfoFilter: every message goes to VERBOSE and to the
// list of its kind (an Error to ERROR, a Warning to WARNING, an Exception to EXCEPTION, an
// Assert or a plain message to INFO), each keeping its own level. A list keeps its newest
// kLimit entries; older ones are dropped, so a long session's memory stays bounded.
// Safe to fill from any thread while the console reads it.
#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "console/LogInfo.h"
#include "console/LogInfoFilter.h"
#include "console/LogPage.h"

namespace Fennic::GMConsole {

class ConsoleLogLists {
 public:
  static constexpr size_t kLimit = 20000;

  void Add(std::string_view logString, std::string_view logTrace, engine::LogLevel type);
  // Replaces all five lists by empty ones.
  void Clear();

  [[nodiscard]] int Count(LogInfoFilter filter) const;
  // Page `index` of the list, `limit` entries per page, newest first; `page` says what it is.
  [[nodiscard]] std::vector<std::shared_ptr<const LogInfo>> Page(LogInfoFilter filter, int limit, int index,
                                                                 LogPage& page) const;
  // The whole list, oldest first.
  [[nodiscard]] std::vector<std::shared_ptr<const LogInfo>> All(LogInfoFilter filter) const;

  // The list of a level besides VERBOSE.
  [[nodiscard]] static LogInfoFilter ListOf(engine::LogLevel level);

 private:
  using List = std::deque<std::shared_ptr<const LogInfo>>;

  mutable std::mutex mutex_;
  std::array<List, kLogInfoFilterCount> lists_;
};

}  // namespace Fennic::GMConsole
