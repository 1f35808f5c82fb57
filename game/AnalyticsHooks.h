#pragma once
// The game's analytics events. Found in the scene's services; without one no event is sent.
#include <string>

#include "game/Item_Source.h"
#include "game/UnlockType.h"

class AnalyticsHooks {
 public:
  virtual ~AnalyticsHooks() = default;
  virtual void Song_Start(const std::string& songFile, const std::string& songName, int indexSong,
                          Item_Source source, UnlockType unlockType) = 0;
  virtual void song_click(int indexSong, Item_Source source) = 0;
  virtual void song_ap(int indexSong) = 0;
};
