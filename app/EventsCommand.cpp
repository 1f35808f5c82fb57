/*
 * Turns the count text into a number, reads that many rows from the event file in the data folder
 * and prints them as a table. Errors go to stderr, so stdout carries only the table.
 */
#include "app/EventsCommand.h"

#include <charconv>
#include <iostream>

#include "engine/core/Paths.h"
#include "platform/services/DesktopServices.h"
#include "platform/services/EventStore.h"

namespace app {

int PrintRecordedEvents(const std::string& value) {
  std::size_t count = 20;
  if (!value.empty()) {
    const auto result = std::from_chars(value.data(), value.data() + value.size(), count);
    // The whole text must be the number: with "12x" parsing stops at the x, short of the end, and
    // the value is refused, as is 0.
    if (result.ec != std::errc() || result.ptr != value.data() + value.size() || count == 0) {
      std::cerr << "netswish: --events takes a number of events, not '" << value << "'\n";
      return 2;
    }
  }
  std::string error;
  const auto rows = platform::EventStore::ReadLast(engine::Paths::Data() / platform::DesktopServices::kEventsFile,
                                                   count, error);
  if (!error.empty()) {
    std::cerr << "netswish: " << error << '\n';
    return 1;
  }
  std::cout << platform::EventStore::FormatTable(rows);
  return 0;
}

}  // namespace app
