#pragma once
// The engine log: every message goes to the registered hooks (the developer console shows
// them), to standard error (filtered by verbosity) and to the log file in the data folder,
// which a thread of its own writes in order (errors are waited for, so they are on disk
// before the program goes on). Safe to call from any thread; hooks run on the thread that
// logged.
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Error, Assert, Warning, Log, Exception };

// How much of the log reaches standard error (hooks and the file always get everything).
enum class LogVerbosity { Quiet, Error, Warning, Info };

[[nodiscard]] const char* ToString(LogLevel level);
// Parses "quiet", "error", "warning" or "info"; false for anything else.
[[nodiscard]] bool ParseVerbosity(std::string_view text, LogVerbosity& out);

// Joins the parts as an output stream would print them: Concat("Index:", 3) == "Index:3".
template <class... Parts>
std::string Concat(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

class Log {
 public:
  using Hook = std::function<void(LogLevel level, std::string_view message)>;

  static void Write(LogLevel level, std::string_view message);

  template <class... Parts>
  static void Info(const Parts&... parts) { Write(LogLevel::Log, Concat(parts...)); }
  template <class... Parts>
  static void Warning(const Parts&... parts) { Write(LogLevel::Warning, Concat(parts...)); }
  template <class... Parts>
  static void Error(const Parts&... parts) { Write(LogLevel::Error, Concat(parts...)); }
  template <class... Parts>
  static void Exception(const Parts&... parts) { Write(LogLevel::Exception, Concat(parts...)); }

  // Returns an id for RemoveHook. A message logged from inside a hook is not passed to the
  // hooks again (no recursion), but still reaches standard error and the file.
  static int AddHook(Hook hook);
  static void RemoveHook(int id);

  static void SetVerbosity(LogVerbosity verbosity);
  [[nodiscard]] static LogVerbosity Verbosity();

  // Starts writing to `path`; the previous file at that path is kept as `path`.1.
  // On failure logs a warning and keeps logging to standard error only.
  static bool OpenFile(const std::filesystem::path& path);
  static void CloseFile();
};

}  // namespace engine
