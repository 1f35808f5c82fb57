#pragma once
// The services' start-up check: can they work on this machine? They keep their records and
// caches in the data folder, so the answer is whether that folder can be written. It answers
// once per call, on a worker thread of its own.
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

class DependencyCheck {
 public:
  explicit DependencyCheck(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
  ~DependencyCheck();
  DependencyCheck(const DependencyCheck&) = delete;
  DependencyCheck& operator=(const DependencyCheck&) = delete;

  // `onAnswer(available)` runs on a worker thread.
  void CheckAsync(std::function<void(bool available)> onAnswer);

  // Tests: force the answer (nullopt: check the folder again).
  void ForceAnswer(std::optional<bool> available) { forced_ = available; }

 private:
  std::filesystem::path dataDir_;
  std::optional<bool> forced_;
  std::vector<std::thread> answers_;
};

}  // namespace platform
