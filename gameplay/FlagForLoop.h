#pragma once
// The developer switch that replays the song endlessly, each pass faster.
#include "game/UserData.h"
#include "gameplay/DeveloperFlag.h"

class FlagForLoop : public DeveloperFlag {
 public:
  FlagForLoop() : DeveloperFlag(&UserData::isLoop, "LOOP ON", "LOOP OFF") {}
  FlagForLoop(const FlagForLoop&) = default;
};
