/*
 * Sends each message to standard error if the verbosity lets it through, to the log file if one is
 * open, and then to the registered hooks. One shared state behind one mutex holds the hooks,
 * verbosity and file, so messages from different threads pass through one at a time. Opening a
 * file first moves the previous log aside, and falls back to appending when it cannot be moved.
 */
#include "engine/core/Log.h"

#include "engine/core/LogFileWriter.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
  // Recursive because hooks run while Write holds it, and a hook may itself log, add or remove
  // hooks on the same thread.
  std::recursive_mutex mutex;
  std::vector<std::pair<int, Log::Hook>> hooks;
  int nextHookId = 1;
  LogVerbosity verbosity = LogVerbosity::Info;
  LogFileWriter file;  // written on its own thread
};

// Built on first use, so logging also works from the initialisers of other static objects; the
// language makes that first construction thread-safe.
LogState& State() {
  static LogState state;
  return state;
}

thread_local bool insideHook = false;

// Quiet blocks every level, while Warning lets through all but plain Log messages, so asserts and
// exceptions still show.
bool PassesVerbosity(LogLevel level, LogVerbosity verbosity) {
  switch (verbosity) {
    case LogVerbosity::Quiet: return false;
    case LogVerbosity::Error: return level == LogLevel::Error || level == LogLevel::Exception || level == LogLevel::Assert;
    case LogVerbosity::Warning: return level != LogLevel::Log;
    case LogVerbosity::Info: return true;
  }
  return true;
}

std::string Timestamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The remainder keeps only the part below a second, which strftime cannot print: 1234567 ms
  // gives 567, written as ".567".
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char date[24];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(millis));
  return std::string(date) + fraction;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return "error";
    case LogLevel::Assert: return "assert";
    case LogLevel::Warning: return "warning";
    case LogLevel::Log: return "info";
    case LogLevel::Exception: return "exception";
  }
  return "error";
}

// Matches exact lower-case words; on failure `out` keeps its earlier value, so a default set by
// the caller survives.
bool ParseVerbosity(std::string_view text, LogVerbosity& out) {
  if (text == "quiet") out = LogVerbosity::Quiet;
  else if (text == "error") out = LogVerbosity::Error;
  else if (text == "warning") out = LogVerbosity::Warning;
  else if (text == "info") out = LogVerbosity::Info;
  else return false;
  return true;
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (PassesVerbosity(level, state.verbosity)) {
    std::cerr << '[' << ToString(level) << "] " << message << '\n';
  }
  if (state.file.IsOpen()) {
    // An error is on disk before the program goes on (it may be about to fall over).
    const bool wait = level == LogLevel::Error || level == LogLevel::Exception || level == LogLevel::Assert;
    state.file.Append(Concat(Timestamp(), " [", ToString(level), "] ", message, '\n'), wait);
  }
  // Set only while this thread is running hooks, so a message logged by a hook stops here, after
  // standard error and the file have had it.
  if (insideHook) return;
  insideHook = true;
  // Copy so a hook may add or remove hooks while it runs.
  const auto hooks = state.hooks;
  for (const auto& [id, hook] : hooks) {
    try {
      hook(level, message);
    } catch (...) {
      std::cerr << "[error] a log hook threw; it is removed\n";
      // Changes the shared list and not the copy being walked, so the loop goes on and the
      // remaining hooks still get this message.
      RemoveHook(id);
    }
  }
  insideHook = false;
}

int Log::AddHook(Hook hook) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  const int id = state.nextHookId++;
  state.hooks.emplace_back(id, std::move(hook));
  return id;
}

void Log::RemoveHook(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.hooks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetVerbosity(LogVerbosity verbosity) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.verbosity = verbosity;
}

LogVerbosity Log::Verbosity() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return state.verbosity;
}

namespace {

// Keeps the previous run's log as `path`.1, or, when that name cannot be taken (a folder in
// the way), under a name of its own. "" when it is kept, else why it could not be.
std::string KeepPreviousLog(const std::filesystem::path& path, std::filesystem::path& keptAs) {
  namespace fs = std::filesystem;
  // The error_code overloads report failure without throwing, so a file system problem becomes a
  // reason in the returned text.
  std::error_code error;
  if (!fs::exists(path, error)) return {};
  keptAs = path.string() + ".1";
  fs::rename(path, keptAs, error);
  if (!error) return {};
  const std::string why = error.message();
  for (int n = 2; n < 1000; ++n) {
    keptAs = Concat(path.string(), '.', n);
    // symlink_status does not follow links, so even a link with no target counts as a taken name.
    // If .1 is a folder and .2 exists, the log goes to .3; only the first free name is tried.
    if (fs::exists(fs::symlink_status(keptAs, error))) continue;
    fs::rename(path, keptAs, error);
    if (!error) return Concat(path.string(), ".1 cannot be replaced (", why, ")");
    break;
  }
  // An empty `keptAs` together with a reason tells OpenFile that the old log is still at `path`.
  keptAs.clear();
  return Concat("the previous log cannot be moved (", why, ")");
}

}  // namespace

// Returns true whenever the file opens, even if the previous log had to be kept under another name
// or appended to; those cases only log a warning.
bool Log::OpenFile(const std::filesystem::path& path) {
  std::string why;
  std::filesystem::path keptAs;
  bool appended = false;
  bool opened = false;
  {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Closed before the rename, since the file open now may be the very one about to be moved.
    state.file.Close();
    why = KeepPreviousLog(path, keptAs);
    // When the previous log could not be moved, the new one goes after it rather than over it.
    appended = !why.empty() && keptAs.empty();
    opened = state.file.Open(path, appended);
  }
  if (!opened) {
    Warning("Cannot write the log file ", path.string(), "; logging to standard error only");
    return false;
  }
  if (!why.empty()) {
    // Logged after the new file is open, so the warning is recorded there too.
    Warning("Log: ", why, appended ? "; this run's log follows it in " + path.string()
                                   : "; the previous log is kept as " + keptAs.string());
  }
  return true;
}

void Log::CloseFile() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.file.Close();
}

}  // namespace engine
