#pragma once
// One song of the song list (and the result screen's two suggestions): title, artist, best
// score, the star rating, and by the song's lock a play button, a price, a video-unlock
// button or a countdown until it unlocks by itself.
#include <string>
#include <utility>

#include "engine/scene/CloneMap.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

class Canvas_Main;

// What an entry shows for a lock value.
enum class SongLockView { Play, Video, Price, Countdown, None };
[[nodiscard]] SongLockView LockViewOf(int lockvalue);

class UnlockFlash;
class UI_SongEntry : public engine::Component {
 public:
  engine::Ref<Canvas_Main> main;
  engine::Ref<engine::Label> text_song;
  engine::Ref<engine::Label> text_singer;
  engine::Ref<engine::Label> text_score;
  engine::Ref<engine::Label> text_price;  // on the buy control; its object is shown or hidden
  engine::Ref<engine::Label> text_Time;   // optional
  engine::Ref<engine::UiImage> img_star0;
  engine::Ref<engine::UiImage> img_star1;
  engine::Ref<engine::UiImage> img_star2;
  engine::Ref<engine::Button> btn_ads;
  engine::Ref<engine::Button> btn_play;
  engine::Ref<UnlockFlash> unlockFlash;  // optional: the cue of a song bought or unlocked by video
  // Only on the player's own songs: removes the song, at the second press.
  engine::Ref<engine::Button> btn_remove;
  engine::Ref<engine::Label> text_remove;
  int indexSong = 0;
  float countDownToUnLock = -1;
  int display_CountDown = -1;
  int lockvalue = 0;
  float timeImpresion = 0;

  UI_SongEntry() = default;
  UI_SongEntry(const UI_SongEntry&) = default;

  void Init(int indexSong_);
  void UpdateLock();
  void OnClick_Play();
  void OnClick_coin();
  void OnClick_ads();
  void Ads_succeed();
  void Ads_failed();
  void RereshUnlockTimeDisplay();
  void OnClick_remove();
  // Points the play, video and buy buttons at this entry (a copy re-points them itself).
  void BindButtons();

  // Title and artist of a catalogue name "title_artist".
  [[nodiscard]] static std::pair<std::string, std::string> SplitName(const std::string& name);
  // Seconds left of a time lock for the record's creation time, at `now` (LocalClock seconds).
  [[nodiscard]] static float RemainingSeconds(int lockvalue, double accCreatedTime, double now);

 protected:
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void ShowPlay();
  float RemainingNow() const;
  void UnlockByTime();
  bool removeArmed_ = false;
};
