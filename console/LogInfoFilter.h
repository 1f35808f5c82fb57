#pragma once
// The console's log lists: every message is in VERBOSE, and also in the list of its kind.
#include <cstdint>

namespace Fennic::GMConsole {

enum class LogInfoFilter : std::int32_t { VERBOSE = 0, INFO = 1, WARNING = 2, ERROR = 3, EXCEPTION = 4 };

inline constexpr int kLogInfoFilterCount = 5;

// "VERBOSE", "INFO", ... as the filter button shows it.
[[nodiscard]] const char* FilterName(LogInfoFilter filter);

}  // namespace Fennic::GMConsole
