#pragma once
// The answer of a save committed in the background (SettingsStore::SaveInBackground): true
// once the changes are on disk, false when they could not be written. Reading it waits for
// the commit, so a caller that asks is told only what the disk holds, and one that does not
// ask never waits.
#include <chrono>
#include <future>
#include <utility>

namespace engine {

class PendingSave {
 public:
  explicit PendingSave(std::shared_future<bool> committed) : committed_(std::move(committed)) {}

  // Waits for the commit.
  [[nodiscard]] bool Committed() const { return committed_.get(); }
  explicit operator bool() const { return Committed(); }
  // Whether the commit has ended (either way), without waiting.
  [[nodiscard]] bool Ended() const {
    return committed_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

 private:
  std::shared_future<bool> committed_;
};

}  // namespace engine
