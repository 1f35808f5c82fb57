#pragma once
// The replays kept in the data folder, under `replays/`: the last kRecentRuns finished runs
// in `recent/` (`run-000042-song3.replay`, numbered in the order they were played) and the
// best-scoring run of each song in `best/song-3.replay`. Files are written atomically; an
// older run beyond the limit is deleted when a new one is saved.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Replay.h"

class ReplayStore {
 public:
  static constexpr std::size_t kRecentRuns = 20;

  explicit ReplayStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // `replays` in the data folder.
  [[nodiscard]] static std::filesystem::path DefaultFolder();

  struct Saved {
    std::filesystem::path recent;  // where the run now is; empty when it could not be written
    bool best = false;             // it is also the song's best now
    std::string error;             // why a write failed (logged too)
  };
  // Keeps a finished run: the newest of the recent runs, and the song's best when it scores
  // more than the best kept (or that one cannot be read).
  Saved Save(const Replay& replay);

  // The recent runs, oldest first.
  [[nodiscard]] std::vector<std::filesystem::path> Recent() const;
  [[nodiscard]] std::filesystem::path BestOf(int song) const;
  [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};
