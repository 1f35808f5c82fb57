#pragma once
// Turns the game's moments (a song starts, ends, fails, is revived, shown or clicked; an ad
// step) into named analytics events with a fixed parameter set, sent to the engine's
// analytics service and Firebase (ALL_EXCLUDE_APPSFLYER) through AnalyticService. The event
// names, parameter names, their order and value forms are the contract with the back ends.
//
// Every event ends with `Params`, the number of the other parameters. Operations taking a
// `songindex` look the song up in the catalogue (`level` is the index itself) and need a
// valid index; an index outside the catalogue is logged and sends nothing.
//
// Main thread only; the one shared parameter map makes the operations non-reentrant.
#include <string>

#include "framework/MySingletonMono.h"
#include "game/Item_Source.h"
#include "game/UnlockType.h"
#include "services/AnalyticParams.h"

class AnalyticControl : public MySingletonMono<AnalyticControl> {
 public:
  AnalyticParams allParamsDics;
  // How a song of My songs is reported: "level" is its song index (after the catalogue's),
  // song_id and song_name these, whatever the player called it.
  static constexpr const char* kMySongId = "my_song";
  static constexpr const char* kMySongName = "My song";
  Item_Source last_item_source_song_click = Item_Source::Songlist;
  float time_song_click = 0;  // real seconds since start-up at the last song_click; 0: none yet

  void Song_Start(const std::string& song_id, const std::string& song_name, int level, Item_Source from,
                  UnlockType unlock);
  void Song_end(const std::string& song_id, const std::string& song_name, int level, UnlockType unlock);
  void Song_result(const std::string& song_id, const std::string& song_name, int level, UnlockType unlock,
                   int progress, int score, int playtime, int currency, const std::string& type_currency);
  void Song_fail(const std::string& song_id, const std::string& song_name, int level, UnlockType unlock, int progress,
                 int score, int playtime, int currency, const std::string& type_currency,
                 const std::string& challenge, const std::string& obstacle);
  void Song_revive(const std::string& song_id, const std::string& song_name, int level, UnlockType unlock);
  void song_suggest_click(const std::string& song_id, const std::string& song_name, int level,
                          Item_Source item_source, UnlockType unlock);
  void song_suggest_show(int songindex);
  void song_impression(int songindex);
  void song_click(int songindex, Item_Source item_source);
  void song_ap(int songindex);
  void continue_impression(int songindex);
  void fullads_event(int songindex, Item_Source item_source, const std::string& analyticsEventConst);
  void videoads_event(int songindex, Item_Source item_source, const std::string& type,
                      const std::string& analyticsEventConst);

 private:
  // Adds song_id, song_name and level of a catalogue entry; false (logged) for a bad index.
  bool AddSong(int songindex);
  void AddCommon(const std::string& song_id, const std::string& song_name, int level);
  // How a run ended: the parameters a result and a failure share.
  void AddOutcome(UnlockType unlock, int progress, int score, int playtime, int currency,
                  const std::string& type_currency);
  // Appends `Params` and sends the map.
  void Send(const std::string& eventName);
};
