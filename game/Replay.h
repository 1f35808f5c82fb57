#pragma once
// One recorded run: what it takes to play it again (its seed, what the court inherited from
// the run before, its input frame by frame and every song position it read) and what it is
// (the song and the content it was played on, who played it, when, and the score).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/InputTape.h"
#include "engine/storage/Sha256.h"

struct Replay {
  std::uint64_t seed = 0;
  int song = -1;                      // catalogue index
  std::string songFile;               // the song's file stem, as a check on the index
  engine::Sha256Digest content{};     // of the song's content file
  std::string player = "player";      // "player", or the bot: "perfect" or "human"
  bool declinesRevive = false;        // the run's driver said no to a revive offer (autoplay)
  std::int64_t recordedAt = 0;        // Unix seconds
  std::uint32_t score = 0;
  std::vector<float> court;           // what the court carried over (CourtCarryOver)
  engine::InputTape tape;             // from the court's first frame to the result screen
  std::vector<float> songClock;       // each song position and lag the spawner read, in order

  bool operator==(const Replay&) const = default;
};
