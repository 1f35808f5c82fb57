#pragma once
// `netswish --events [N]`: prints the last N events and user properties the game recorded
// (default 20) as a table, oldest first, and exits; testers use it to see what a session sent.
#include <string>

namespace app {

// `value` is N, or "" for the default. Returns the program's exit status: 0, 1 when the
// store cannot be read, 2 for a count that is not a number.
[[nodiscard]] int PrintRecordedEvents(const std::string& value);

}  // namespace app
