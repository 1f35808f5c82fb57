/*
 * Append queues lines under mutex_, and one worker in Run swaps the whole queue out and writes it
 * with the lock released. given_ numbers the lines as they are queued and done_ counts those
 * written, which lets a caller wait for its own line. Open goes through Close first, so an earlier
 * worker has ended before a new one starts.
 */
#include "engine/core/LogFileWriter.h"

namespace engine {

bool LogFileWriter::Open(const std::filesystem::path& path, bool append) {
  Close();
  std::lock_guard lock(mutex_);
  file_.open(path, std::ios::out | (append ? std::ios::app : std::ios::trunc));
  if (!file_.is_open()) return false;
  thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  return true;
}

void LogFileWriter::Close() {
  if (thread_.joinable()) {
    thread_.request_stop();
    wake_.notify_all();
    thread_.join();  // it writes what is left before it ends
  }
  std::lock_guard lock(mutex_);
  if (file_.is_open()) file_.close();
}

bool LogFileWriter::IsOpen() const {
  std::lock_guard lock(mutex_);
  return file_.is_open();
}

void LogFileWriter::Append(std::string line, bool waitUntilWritten) {
  std::unique_lock lock(mutex_);
  if (!file_.is_open() || !thread_.joinable()) return;
  lines_.push_back(std::move(line));
  // With given_ at 4 this line becomes number 5, and the wait below ends once done_ reaches 5.
  const std::uint64_t mine = ++given_;
  wake_.notify_one();
  if (waitUntilWritten) written_.wait(lock, [&] { return done_ >= mine; });
}

void LogFileWriter::Run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, stop, [this] { return !lines_.empty(); });
    if (lines_.empty()) return;  // stopped with everything written
    std::deque<std::string> batch;
    batch.swap(lines_);
    // Lines appended during the disk work go into the now empty queue and form the next batch.
    lock.unlock();
    for (const std::string& line : batch) file_ << line;
    file_.flush();
    lock.lock();
    done_ += batch.size();
    written_.notify_all();
  }
}

}  // namespace engine
