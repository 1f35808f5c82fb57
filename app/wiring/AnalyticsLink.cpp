/*
 * Passes the game's analytics moments on to the AnalyticControl singleton, which is looked up
 * again at each call, so an event raised while there is none is dropped without a word. Arguments
 * go through unchanged, and the object keeps no state between events. Song_fail is the one that
 * adds something: it works out the star amount itself from the result screen and GameData, whereas
 * Song_result is given its amount by the caller.
 */
#include "app/wiring/AnalyticsLink.h"

#include "game/GameData.h"
#include "screens/CanvasManager.h"
#include "screens/Canvas_End.h"
#include "services/AnalyticControl.h"

namespace app {
namespace {

// Goes right after the star amount in both Song_fail and Song_result, so the two events name the
// currency alike.
constexpr const char* kStars = "star";

}  // namespace

void AnalyticsLink::Song_Start(const std::string& songFile, const std::string& songName, int indexSong,
                               Item_Source source, UnlockType unlockType) {
  if (AnalyticControl* control = AnalyticControl::Instance()) {
    control->Song_Start(songFile, songName, indexSong, source, unlockType);
  }
}

void AnalyticsLink::song_click(int indexSong, Item_Source source) {
  if (AnalyticControl* control = AnalyticControl::Instance()) control->song_click(indexSong, source);
}

void AnalyticsLink::song_ap(int indexSong) {
  if (AnalyticControl* control = AnalyticControl::Instance()) control->song_ap(indexSong);
}

void AnalyticsLink::Song_end(const std::string& songFile, const std::string& songName, int indexSong,
                             UnlockType unlockType) {
  if (AnalyticControl* control = AnalyticControl::Instance()) control->Song_end(songFile, songName, indexSong, unlockType);
}

// Takes no currency argument, unlike Song_result, because the amount is summed here at the moment
// of failing.
void AnalyticsLink::Song_fail(const std::string& songFile, const std::string& songName, int indexSong,
                              UnlockType unlockType, int progress, int score, int playtime) {
  AnalyticControl* control = AnalyticControl::Instance();
  if (!control) return;
  // The result screen may be missing, as may the manager; its share then counts as 0 and the event
  // is still sent.
  const Canvas_End* end = manager_ ? manager_->Get<Canvas_End>(UIType::End) : nullptr;
  // With a star bonus of 3 from the result screen and 2 in StarBonusEarned, 5 is reported; without
  // the screen, 2.
  const int currency = (end ? end->GetStarBonus() : 0) + GameData::StarBonusEarned;
  control->Song_fail(songFile, songName, indexSong, unlockType, progress, score, playtime, currency, kStars, "default",
                     "default");
}

void AnalyticsLink::Song_result(const std::string& songFile, const std::string& songName, int indexSong,
                                UnlockType unlockType, int progress, int score, int playtime, int currency) {
  if (AnalyticControl* control = AnalyticControl::Instance()) {
    control->Song_result(songFile, songName, indexSong, unlockType, progress, score, playtime, currency, kStars);
  }
}

void AnalyticsLink::song_suggest_show(int indexSong) {
  if (AnalyticControl* control = AnalyticControl::Instance()) control->song_suggest_show(indexSong);
}

void AnalyticsLink::song_impression(int indexSong) {
  if (AnalyticControl* control = AnalyticControl::Instance()) control->song_impression(indexSong);
}

void AnalyticsLink::continue_impression(int indexSong) {
  if (AnalyticControl* control = AnalyticControl::Instance()) control->continue_impression(indexSong);
}

void AnalyticsLink::Song_revive(const std::string& songFile, const std::string& songName, int indexSong,
                                UnlockType unlockType) {
  if (AnalyticControl* control = AnalyticControl::Instance()) {
    control->Song_revive(songFile, songName, indexSong, unlockType);
  }
}

}  // namespace app
