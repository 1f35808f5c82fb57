/*
 * Keeps log messages in bounded lists behind one mutex. Adding a message puts one shared,
 * immutable entry into two lists, and the readers copy out pointers under the same lock. An entry
 * a reader holds therefore stays valid after it is trimmed or cleared.
 */
#include "console/ConsoleLogLists.h"

namespace Fennic::GMConsole {
namespace {

size_t Slot(LogInfoFilter filter) { return static_cast<size_t>(filter); }

}  // namespace

LogInfoFilter ConsoleLogLists::ListOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error: return LogInfoFilter::ERROR;
    case engine::LogLevel::Warning: return LogInfoFilter::WARNING;
    case engine::LogLevel::Exception: return LogInfoFilter::EXCEPTION;
    case engine::LogLevel::Assert:
    case engine::LogLevel::Log: return LogInfoFilter::INFO;
  }
  return LogInfoFilter::INFO;
}

void ConsoleLogLists::Add(std::string_view logString, std::string_view logTrace, engine::LogLevel type) {
  // Built before the lock is taken, so copying the strings does not hold up other threads.
  auto entry = std::make_shared<const LogInfo>(LogInfo{std::string(logString), std::string(logTrace), type});
  std::lock_guard lock(mutex_);
  for (LogInfoFilter filter : {ListOf(type), LogInfoFilter::VERBOSE}) {
    List& list = lists_[Slot(filter)];
    list.push_back(entry);
    // One removal is enough, since one entry was added. Lists trim independently: after an error
    // and 20000 plain messages, VERBOSE has dropped the error while ERROR still holds it.
    if (list.size() > kLimit) list.pop_front();
  }
}

void ConsoleLogLists::Clear() {
  std::lock_guard lock(mutex_);
  // Swapping with a temporary also hands the old storage over to be freed.
  for (List& list : lists_) List().swap(list);
}

int ConsoleLogLists::Count(LogInfoFilter filter) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(lists_[Slot(filter)].size());
}

std::vector<std::shared_ptr<const LogInfo>> ConsoleLogLists::Page(LogInfoFilter filter, int limit, int index,
                                                                  LogPage& page) const {
  std::lock_guard lock(mutex_);
  const List& list = lists_[Slot(filter)];
  page = LogPage::Of(static_cast<int>(list.size()), limit, index);
  std::vector<std::shared_ptr<const LogInfo>> entries;
  entries.reserve(static_cast<size_t>(page.Size()));
  // New entries are appended at the back, so counting the index down gives newest first; both ends
  // are included.
  for (int i = page.newest; i >= page.oldest; --i) entries.push_back(list[static_cast<size_t>(i)]);
  return entries;
}

std::vector<std::shared_ptr<const LogInfo>> ConsoleLogLists::All(LogInfoFilter filter) const {
  std::lock_guard lock(mutex_);
  const List& list = lists_[Slot(filter)];
  return {list.begin(), list.end()};
}

}  // namespace Fennic::GMConsole
