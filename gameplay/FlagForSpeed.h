#pragma once
// The developer switch that speeds the song and the throws up as the song progresses.
#include "game/UserData.h"
#include "gameplay/DeveloperFlag.h"

class FlagForSpeed : public DeveloperFlag {
 public:
  FlagForSpeed() : DeveloperFlag(&UserData::isIncreaseSpeed, "SPEED INCREASE ON", "SPEED INCREASE OFF") {}
  FlagForSpeed(const FlagForSpeed&) = default;
};
