#pragma once
// Text that came from outside the game (a server's answer, a name in a downloaded or stored
// file) made fit for one log line: control characters and bytes that are not UTF-8 are
// written as escapes (\n, \t, \x1b...), so nothing reaches a terminal as a command or
// starts a forged line in the log file; and the text is cut after 4 KiB, noting its length.
//
//   engine::Log::Info("/netswish.json:", engine::OutsideText(request->text()));
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kOutsideTextLimit = 4096;

[[nodiscard]] std::string OutsideText(std::string_view text, std::size_t limit = kOutsideTextLimit);

}  // namespace engine
