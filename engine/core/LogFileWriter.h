#pragma once
// Writes the log file on a thread of its own (engine-internal), so the thread that logs
// never waits for the disk. Lines are written in the order given and handed to the system
// as soon as the thread gets to them; Append can also wait until its line is written (the
// log does for errors, so what led to a crash is on disk before the crash).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class LogFileWriter {
 public:
  LogFileWriter() = default;
  ~LogFileWriter() { Close(); }
  LogFileWriter(const LogFileWriter&) = delete;
  LogFileWriter& operator=(const LogFileWriter&) = delete;

  // Starts a new file (or goes on after what it holds); false when it cannot be opened.
  bool Open(const std::filesystem::path& path, bool append = false);
  // Writes every line given so far, then closes the file. Idempotent.
  void Close();
  [[nodiscard]] bool IsOpen() const;
  void Append(std::string line, bool waitUntilWritten);

 private:
  void Run(std::stop_token stop);

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable written_;
  std::deque<std::string> lines_;
  std::uint64_t given_ = 0;
  std::uint64_t done_ = 0;
  std::ofstream file_;
  std::jthread thread_;
};

}  // namespace engine
