#pragma once
// The game's analytics events, raised where their moments happen (the game controller, the
// spawner, the basket, the screens). Found in the scene's services; without one no event is
// sent.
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
  // The spawner's end of a song the basket survived.
  virtual void Song_end(const std::string& songFile, const std::string& songName, int indexSong,
                        UnlockType unlockType) = 0;
  // The basket's last life: the run so far. The implementation adds the stars the result
  // screen would pay for it, with the bonus stars caught.
  virtual void Song_fail(const std::string& songFile, const std::string& songName, int indexSong,
                         UnlockType unlockType, int progress, int score, int playtime) = 0;
  // The result screen's start: the run, and the stars it pays (`currency`).
  virtual void Song_result(const std::string& songFile, const std::string& songName, int indexSong,
                           UnlockType unlockType, int progress, int score, int playtime, int currency) = 0;
  virtual void song_suggest_show(int indexSong) = 0;
  // A song-list entry whose title has been on screen for more than 2 s.
  virtual void song_impression(int indexSong) = 0;
  // The revive offer opened.
  virtual void continue_impression(int indexSong) = 0;
  // The revive video was watched; the run goes on.
  virtual void Song_revive(const std::string& songFile, const std::string& songName, int indexSong,
                           UnlockType unlockType) = 0;
};
