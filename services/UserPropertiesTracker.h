#pragma once
// Running per-user counters and totals (ads seen and clicked, songs started and ended, time
// in the app), each new value published as a Firebase Analytics user property. Counters
// survive restarts: each is kept in the settings store under its own key ("fullads_show",
// "total_time"...) and incremented from there. The ad helper drives the eight ad counters,
// the ad provider sets the user id, and the tracker adds up the time in the foreground
// (from a resume to the next pause, and to the quit).
//
// Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class FirebaseServices;

class UserPropertiesTracker : public engine::Component {
 public:
  static constexpr const char* AB = "ab";
  static constexpr const char* UID = "uid";
  static constexpr const char* BANNERADS_CLICK = "bannerads_click";
  static constexpr const char* BANNERADS_SHOW = "bannerads_show";
  static constexpr const char* FULLADS_CLICK = "fullads_click";
  static constexpr const char* FULLADS_FINISH = "fullads_finish";
  static constexpr const char* FULLADS_SHOW = "fullads_show";
  static constexpr const char* VIDEOADS_CLICK = "videoads_click";
  static constexpr const char* VIDEOADS_FINISH = "videoads_finish";
  static constexpr const char* VIDEOADS_SHOW = "videoads_show";
  static constexpr const char* LVL = "lvl";
  static constexpr const char* SCREEN = "screen";
  static constexpr const char* SESSION = "session";
  static constexpr const char* SESSION_DURATION = "session_duration";
  static constexpr const char* SONG_BUY = "song_buy";
  static constexpr const char* SONG_END = "song_end";
  static constexpr const char* SONG_START = "song_start";
  static constexpr const char* TOTAL_TIME = "total_time";
  static constexpr const char* PLAY_TIME = "play_time";
  static constexpr const char* CCOL = "ccol";
  static constexpr const char* COWN = "cown";
  static constexpr const char* SCOL = "scol";
  static constexpr const char* SOWN = "sown";

  // Seconds on a steady clock; the game's default is the App's real (unscaled) time.
  using Clock = std::function<double()>;

  std::map<std::string, std::string, std::less<>> keyMap;  // tracked key -> published property
  std::optional<double> curTotalTime;  // start of the current foreground period; none: not started
  std::optional<double> curPlayTime;   // start of the current song
  float playTimePassed = 0;

  // The singleton; when absent the engine log gets an error line.
  [[nodiscard]] static UserPropertiesTracker* Instance();

  // Publishes `value`'s text under the property `keyMap` gives for `key`; false (and an
  // error line) for a key that is not tracked.
  bool SetProperty(std::string_view key, std::string_view value);
  bool SetProperty(std::string_view key, int value);
  bool SetProperty(std::string_view key, float value);

  void AddInterstitialClickCount();
  void AddInterstitialShowCount();
  void AddInterstitialFinishCount();
  void AddRewardVideoClickCount();
  void AddRewardVideoShowCount();
  void AddRewardVideoFinishCount();
  void AddBannerAdsClickCount();
  void AddBannerAdsShowCount();
  void AddSessionCount();
  void AddSongBuy();
  void AddSownCount();
  void AddSongStart();
  void AddSongEnd();
  void AddTotalPlayTime(float value);
  void AddTimeSP(float value);
  void AddPlayTimePass(float time) { playTimePassed += time; }
  void UpdateTotalTimeSP();
  void UpdateTotalPlayTime();
  double GetDiffTotalDateTime();
  double GetDiffPlayDateTime();
  void SetLevel(int level);
  void AddSessionDuration(int seconds);
  void AddScreen(std::string_view screen);
  void SetUID(std::string_view uid);

  [[nodiscard]] int GetCachedInt(std::string_view key) const;
  [[nodiscard]] float GetCachedFloat(std::string_view key) const;
  void CacheInt(std::string_view key, int value);
  void CacheFloat(std::string_view key, float value);
  void CacheString(std::string_view key, std::string_view value);

  // Tests give a clock of their own.
  void SetClock(Clock clock) { clock_ = std::move(clock); }

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void Count(std::string_view key);
  void Accumulate(std::string_view key, float value);
  double Diff(std::optional<double>& since);
  [[nodiscard]] double Now() const;
  [[nodiscard]] FirebaseServices* Firebase() const;

  Clock clock_;
  bool paused_ = false;
  inline static engine::Ref<UserPropertiesTracker> instance;
};
