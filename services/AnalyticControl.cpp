/*
 * Builds each event in the shared map in three steps: AddCommon empties it and writes the song,
 * the public method adds its own parameters, and Send appends the count and hands the map to
 * AnalyticService. Methods given an id and a name call AddCommon directly, while those given an
 * index go through AddSong, which can refuse. song_click also leaves its source and time behind
 * for song_ap and continue_impression to report later.
 */
#include "services/AnalyticControl.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/GameData.h"
#include "game/MySongs.h"
#include "services/AnalyticService.h"

// Has to come first in each event: it clears the parameters left by the previous one, so anything
// added before it is lost.
void AnalyticControl::AddCommon(const std::string& song_id, const std::string& song_name, int level) {
  allParamsDics.Clear();
  // The player's own songs go out under one id and name: their titles and files are the
  // player's, not the catalogue's, and stay on the machine.
  const bool mine = song_id.starts_with(MySongs::kFilePrefix) || MySongs::IsMySong(level);
  // Either test is enough, so a My songs file that arrives with a catalogue level is still masked.
  // The level itself goes out unchanged.
  allParamsDics.Add("song_id", mine ? std::string(kMySongId) : song_id);
  allParamsDics.Add("song_name", mine ? std::string(kMySongName) : song_name);
  allParamsDics.Add("level", std::int32_t{level});
}

// On failure the map is left untouched, still holding the previous event, so callers must return
// without sending.
bool AnalyticControl::AddSong(int songindex) {
  // Tested before the range check because the indices of My songs lie past the catalogue and would
  // be refused there.
  if (MySongs::IsMySong(songindex)) {
    AddCommon(kMySongId, kMySongName, songindex);
    return true;
  }
  if (songindex < 0 || songindex >= GameData::SongCount()) {
    engine::Log::Error("AnalyticControl: no song at index ", songindex, "; the event is not sent");
    return false;
  }
  const auto index = static_cast<std::size_t>(songindex);
  AddCommon(GameData::SongFileList[index], GameData::SongNameList[index], songindex);
  return true;
}

void AnalyticControl::Send(const std::string& eventName) {
  // The count is taken before Add runs, so Params does not count itself: song_start holds song_id,
  // song_name, level, item_source and unlock at this point and gets 5.
  allParamsDics.Add("Params", static_cast<std::int32_t>(allParamsDics.Count()));
  if (AnalyticService* service = AnalyticService::Instance()) {
    service->LogEvent(eventName, allParamsDics, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
  }
}

void AnalyticControl::Song_Start(const std::string& song_id, const std::string& song_name, int level,
                                 Item_Source from, UnlockType unlock) {
  AddCommon(song_id, song_name, level);
  allParamsDics.Add("item_source", ToAnalytic(from));
  allParamsDics.Add("unlock", ToAnalytic(unlock));
  Send("song_start");
}

void AnalyticControl::Song_end(const std::string& song_id, const std::string& song_name, int level,
                               UnlockType unlock) {
  AddCommon(song_id, song_name, level);
  allParamsDics.Add("unlock", ToAnalytic(unlock));
  Send("song_end");
}

// Adds to what AddCommon wrote, so it must run after it. Song_result then holds 3 + 6 = 9
// parameters before Params, and Song_fail 11 with its two extra ones.
void AnalyticControl::AddOutcome(UnlockType unlock, int progress, int score, int playtime, int currency,
                                 const std::string& type_currency) {
  allParamsDics.Add("unlock", ToAnalytic(unlock));
  allParamsDics.Add("progress", std::int32_t{progress});
  allParamsDics.Add("score", std::int32_t{score});
  allParamsDics.Add("playtime", std::int32_t{playtime});
  allParamsDics.Add("currency", std::int32_t{currency});
  allParamsDics.Add("type_currency", type_currency);
}

void AnalyticControl::Song_result(const std::string& song_id, const std::string& song_name, int level,
                                  UnlockType unlock, int progress, int score, int playtime, int currency,
                                  const std::string& type_currency) {
  AddCommon(song_id, song_name, level);
  AddOutcome(unlock, progress, score, playtime, currency, type_currency);
  Send("song_result");
}

void AnalyticControl::Song_fail(const std::string& song_id, const std::string& song_name, int level,
                                UnlockType unlock, int progress, int score, int playtime, int currency,
                                const std::string& type_currency, const std::string& challenge,
                                const std::string& obstacle) {
  AddCommon(song_id, song_name, level);
  AddOutcome(unlock, progress, score, playtime, currency, type_currency);
  allParamsDics.Add("challenge", challenge);
  allParamsDics.Add("obstacle", obstacle);
  Send("song_fail");
}

void AnalyticControl::Song_revive(const std::string& song_id, const std::string& song_name, int level,
                                  UnlockType unlock) {
  AddCommon(song_id, song_name, level);
  allParamsDics.Add("unlock", ToAnalytic(unlock));
  Send("song_revive");
}

void AnalyticControl::song_suggest_click(const std::string& song_id, const std::string& song_name, int level,
                                         Item_Source item_source, UnlockType unlock) {
  AddCommon(song_id, song_name, level);
  allParamsDics.Add("item_source", ToAnalytic(item_source));
  allParamsDics.Add("unlock", ToAnalytic(unlock));
  Send("song_suggest_click");
}

void AnalyticControl::song_suggest_show(int songindex) {
  if (!AddSong(songindex)) return;
  allParamsDics.Add("item_source", ToAnalytic(Item_Source::Suggestion));
  allParamsDics.Add("unlock", ToAnalytic(GameData::GetUnlockType(songindex)));
  Send("song_suggest_show");
}

void AnalyticControl::song_impression(int songindex) {
  if (!AddSong(songindex)) return;
  allParamsDics.Add("unlock", ToAnalytic(GameData::GetUnlockType(songindex)));
  Send("song_impression");
}

void AnalyticControl::song_click(int songindex, Item_Source item_source) {
  if (!AddSong(songindex)) return;
  allParamsDics.Add("unlock", ToAnalytic(GameData::GetUnlockType(songindex)));
  allParamsDics.Add("item_source", ToAnalytic(item_source));
  Send("song_click");
  // Reached only when the index was accepted, so a refused click leaves the previous source and
  // time in place.
  last_item_source_song_click = item_source;
  time_song_click = static_cast<float>(engine::Time::unscaledTime());
}

void AnalyticControl::song_ap(int songindex) {
  if (time_song_click == 0) return;  // no song_click yet
  if (!AddSong(songindex)) return;
  // Unscaled time ignores changes to the game's time scale, and the cast drops the fraction: a
  // click at 12.5 s and a call at 15.25 s give 2. The click time is not reset here, so a further
  // call measures from the same click.
  const auto response = static_cast<std::int32_t>(static_cast<float>(engine::Time::unscaledTime()) - time_song_click);
  allParamsDics.Add("unlock", ToAnalytic(GameData::GetUnlockType(songindex)));
  allParamsDics.Add("response_time", response);
  allParamsDics.Add("item_source", ToAnalytic(last_item_source_song_click));
  Send("song_ap");
}

// Before the first song_click this reports the initial Songlist, as the click time is not tested
// here as it is in song_ap.
void AnalyticControl::continue_impression(int songindex) {
  if (!AddSong(songindex)) return;
  allParamsDics.Add("unlock", ToAnalytic(GameData::GetUnlockType(songindex)));
  allParamsDics.Add("item_source", ToAnalytic(last_item_source_song_click));
  Send("continue_impression");
}

void AnalyticControl::fullads_event(int songindex, Item_Source item_source, const std::string& analyticsEventConst) {
  if (!AddSong(songindex)) return;
  allParamsDics.Add("item_source", ToAnalytic(item_source));
  Send(analyticsEventConst);
}

void AnalyticControl::videoads_event(int songindex, Item_Source item_source, const std::string& type,
                                     const std::string& analyticsEventConst) {
  if (!AddSong(songindex)) return;
  // The source goes out as screen here, not as item_source as in fullads_event.
  allParamsDics.Add("screen", ToAnalytic(item_source));
  allParamsDics.Add("type", type);
  Send(analyticsEventConst);
}
