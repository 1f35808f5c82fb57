/*
 * Keeps running counts and sums in the settings store and publishes each new value through
 * Firebase. Count and Accumulate do the shared work: they read the stored value, add to it, hand
 * the result to SetProperty and save it. SetProperty translates the key through the map that Awake
 * fills, so nothing can be published before Awake has run. Foreground time is measured by Diff
 * between start-up or a resume and the next pause or quit, then added to the stored total.
 */
#include "services/UserPropertiesTracker.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "framework/Development.h"
#include "services/AnalyticValue.h"
#include "services/FirebaseServices.h"

UserPropertiesTracker* UserPropertiesTracker::Instance() {
  UserPropertiesTracker* tracker = instance.Get();
  if (!tracker) engine::Log::Error("InterstitialManager instance is null, is this an error?");
  return tracker;
}

void UserPropertiesTracker::Awake() {
  // A second tracker removes its whole object and returns before it fills its map or takes over
  // `instance`, so the first one goes on counting.
  if (instance && instance.Get() != this) {
    GetWorld().Destroy(GetGameObject());
    return;
  }
  instance = this;
  // The counters and the foreground time belong to the whole run, not to one scene.
  GetGameObject().DontDestroyOnLoad();
  for (const char* key : {AB, UID, BANNERADS_CLICK, BANNERADS_SHOW, FULLADS_CLICK, FULLADS_FINISH, FULLADS_SHOW,
                          VIDEOADS_CLICK, VIDEOADS_FINISH, VIDEOADS_SHOW, LVL, SCREEN, SESSION, SESSION_DURATION,
                          SONG_BUY, SONG_END, SONG_START, TOTAL_TIME, PLAY_TIME}) {
    keyMap[key] = key;
  }
  // These four are published under another key's property. Only the published name changes: Count
  // and Accumulate store the value under the key they are given, so "sown" has its own stored
  // count.
  keyMap[CCOL] = SONG_END;
  keyMap[COWN] = SONG_START;
  keyMap[SCOL] = TOTAL_TIME;
  keyMap[SOWN] = PLAY_TIME;
  // The game starts in the foreground: its first period counts from here.
  curTotalTime = Now();
}

bool UserPropertiesTracker::SetProperty(std::string_view key, std::string_view value) {
  const auto it = keyMap.find(key);
  if (it == keyMap.end()) {
    engine::Log::Error(GetGameObject().Name(), " you are not init for this key, and it not be tracked!");
    return false;
  }
  Development::Log(engine::Concat("UserPropertiesTracker [", key, "] : ", value));
  // Without Firebase the value is not published, yet the result is still true: it tells that the
  // key is tracked, not that anything was sent.
  if (FirebaseServices* firebase = Firebase()) firebase->SetUserProperty(it->second, value);
  return true;
}

bool UserPropertiesTracker::SetProperty(std::string_view key, int value) {
  return SetProperty(key, TextOf(AnalyticValue(std::int32_t{value})));
}

bool UserPropertiesTracker::SetProperty(std::string_view key, float value) {
  return SetProperty(key, TextOf(AnalyticValue(value)));
}

// A key never stored reads as 0, so the first call publishes and stores 1. The result of
// SetProperty is not looked at, so the stored count grows without Firebase too.
void UserPropertiesTracker::Count(std::string_view key) {
  const int value = GetCachedInt(key) + 1;
  SetProperty(key, value);
  CacheInt(key, value);
}

// With 10 stored, adding 2.5 publishes and stores 12.5.
void UserPropertiesTracker::Accumulate(std::string_view key, float value) {
  const float sum = GetCachedFloat(key) + value;
  SetProperty(key, sum);
  CacheFloat(key, sum);
}

void UserPropertiesTracker::AddInterstitialClickCount() { Count(FULLADS_CLICK); }
void UserPropertiesTracker::AddInterstitialShowCount() { Count(FULLADS_SHOW); }
void UserPropertiesTracker::AddInterstitialFinishCount() { Count(FULLADS_FINISH); }
void UserPropertiesTracker::AddRewardVideoClickCount() { Count(VIDEOADS_CLICK); }
void UserPropertiesTracker::AddRewardVideoShowCount() { Count(VIDEOADS_SHOW); }
void UserPropertiesTracker::AddRewardVideoFinishCount() { Count(VIDEOADS_FINISH); }
void UserPropertiesTracker::AddBannerAdsClickCount() { Count(BANNERADS_CLICK); }
void UserPropertiesTracker::AddBannerAdsShowCount() { Count(BANNERADS_SHOW); }
void UserPropertiesTracker::AddSessionCount() { Count(SESSION); }
void UserPropertiesTracker::AddSongBuy() { Count(SONG_BUY); }
void UserPropertiesTracker::AddSownCount() { Count(SOWN); }

// Opens a new song: the seconds that AddPlayTimePass gathers from here on belong to it.
void UserPropertiesTracker::AddSongStart() {
  Count(SONG_START);
  curPlayTime = Now();
  playTimePassed = 0;
}

// The time added is what AddPlayTimePass gathered since AddSongStart, not the clock's distance
// from `curPlayTime`.
void UserPropertiesTracker::AddSongEnd() {
  Count(SONG_END);
  AddTimeSP(playTimePassed);
}

void UserPropertiesTracker::AddTotalPlayTime(float value) { Accumulate(TOTAL_TIME, value); }
void UserPropertiesTracker::AddTimeSP(float value) { Accumulate(PLAY_TIME, value); }
void UserPropertiesTracker::UpdateTotalTimeSP() { AddTimeSP(playTimePassed); }
void UserPropertiesTracker::UpdateTotalPlayTime() { AddTotalPlayTime(static_cast<float>(GetDiffTotalDateTime())); }

// Returns the seconds since the last call and starts the next period at once, so periods never
// overlap: from 100, a call at 130 gives 30 and one at 145 gives 15. With no start yet it only
// sets one and returns 0.
double UserPropertiesTracker::Diff(std::optional<double>& since) {
  const double now = Now();
  if (!since) {
    since = now;
    return 0;
  }
  const double seconds = now - *since;
  since = now;
  return seconds;
}

// Not a plain getter: each call restarts the period, so a caller that drops the result loses that
// time from the total.
double UserPropertiesTracker::GetDiffTotalDateTime() { return Diff(curTotalTime); }
double UserPropertiesTracker::GetDiffPlayDateTime() { return Diff(curPlayTime); }

// These four publish the value as given and store nothing: AddSessionDuration(30) and then (20)
// leaves 20, not 50.
void UserPropertiesTracker::SetLevel(int level) { SetProperty(LVL, level); }
void UserPropertiesTracker::AddSessionDuration(int seconds) { SetProperty(SESSION_DURATION, seconds); }
void UserPropertiesTracker::AddScreen(std::string_view screen) { SetProperty(SCREEN, screen); }
void UserPropertiesTracker::SetUID(std::string_view uid) { SetProperty(UID, uid); }

int UserPropertiesTracker::GetCachedInt(std::string_view key) const {
  return engine::SettingsStore::Instance().GetInt(key, 0);
}

float UserPropertiesTracker::GetCachedFloat(std::string_view key) const {
  return engine::SettingsStore::Instance().GetFloat(key, 0);
}

// Every cached value is saved at once: a counter must survive a crash as the record does.
void UserPropertiesTracker::CacheInt(std::string_view key, int value) {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  store.SetInt(key, value);
  store.Save();
}

void UserPropertiesTracker::CacheFloat(std::string_view key, float value) {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  store.SetFloat(key, value);
  store.Save();
}

void UserPropertiesTracker::CacheString(std::string_view key, std::string_view value) {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  store.SetString(key, value);
  store.Save();
}

// Started at 0, paused at 60, resumed at 200 and quit at 230, the total grows by 60 and then 30.
// Restarting the period on resume is what keeps the 140 seconds in the background out.
void UserPropertiesTracker::OnApplicationPause(bool paused) {
  if (instance.Get() != this) return;
  paused_ = paused;
  if (paused) {
    AddTotalPlayTime(static_cast<float>(GetDiffTotalDateTime()));
  } else {
    curTotalTime = Now();
  }
}

void UserPropertiesTracker::OnApplicationQuit() {
  // Quitting from the background adds nothing: that time was not spent in the game.
  if (instance.Get() != this || paused_) return;
  AddTotalPlayTime(static_cast<float>(GetDiffTotalDateTime()));
}

// A clock given while a period is open would be compared with a start taken from the other one, so
// it must be set before the times are.
double UserPropertiesTracker::Now() const { return clock_ ? clock_() : engine::Time::unscaledTime(); }

FirebaseServices* UserPropertiesTracker::Firebase() const {
  return GetWorld().Services().Find<FirebaseServices>();
}
