#pragma once
// One message of the console's log view, and how an entry of the page shows it.
#include <string>

#include "engine/core/Log.h"

namespace Fennic::GMConsole {

struct LogInfo {
  std::string logString;
  std::string logTrace;  // empty when the message came without one
  engine::LogLevel logType = engine::LogLevel::Log;

  // Longer messages show only their last kShownCharacters - 1 characters.
  static constexpr size_t kShownCharacters = 1000;

  // The entry's text on the page: the message and a line break (a long one cut to its end
  // and "... (limit show)"), with `full` the trace after "<= ", and a closing rule.
  [[nodiscard]] std::string ShownText(bool full) const;
};

}  // namespace Fennic::GMConsole
