#pragma once
// The result screen: pays the run's stars, records the song's result and saves, shows the
// score and a three-star rating, counts the star total up, offers a video that pays the
// run's stars once more, suggests two songs, and leads to retry, home or the next song.
// "Replay" watches the run again; the result of a watched run is shown, not paid or saved.
// Once retry, home or a next song is chosen the screen is leaving: its buttons take no more
// presses until it is filled again for the next result.
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "screens/AdRequests.h"
#include "screens/MonoUIMenu.h"

class UI_SongEntry;

class Canvas_End : public MonoUIMenu {
 public:
  engine::Ref<engine::Label> txt_level;
  engine::Ref<engine::Label> txt_score;
  engine::Ref<engine::Label> txt_play;
  engine::Ref<engine::Label> txt_star;
  engine::Ref<engine::Label> txt_Bonusstar;
  engine::Ref<engine::UiImage> img_star;
  engine::Ref<engine::Button> btn_ads;
  engine::Ref<UI_SongEntry> song_1;
  engine::Ref<UI_SongEntry> song_2;
  int starCur = 0;
  int starDisplay = 0;
  int bonusStar = 0;
  bool isRunning = false;
  int indexSong1 = 0;
  int indexSong2 = 0;
  int curI = -1;

  // The line under the star total, saying what the video button does now.
  static constexpr const char* kHintVideo = "Watch a video to double your stars";
  static constexpr const char* kHintNothing = "No stars to double this time";
  static constexpr const char* kHintDoubled = "Your stars are doubled!";

  Canvas_End() { UI_Type = UIType::End; }
  Canvas_End(const Canvas_End&) = default;

  void Init() override;
  // What the run that just ended pays for its rating.
  [[nodiscard]] int GetStarBonus() const;
  void AnimStar();
  void OnClick_Retry();
  void OnClick_home();
  void OnClick_ads();
  void OnClick_play(int i);
  void OnClick_Replay();
  // The run on show is a replay being watched (see RunReplays).
  [[nodiscard]] bool Watching() const;
  void Ads_succeed();
  void Ads_failed();
  void Do_Retry();
  void Do_Home();
  void Do_play();

  // The rating of a run that launched `progress` of its notes: 0 to 3 stars.
  [[nodiscard]] static int RatingOf(float progress);
  // The rating image's fill for a rating.
  [[nodiscard]] static float FillOf(int rating);
  // What a rating pays when the song has already paid `paid` stars (nothing recorded: -1).
  [[nodiscard]] static int Payment(int rating, int paid);

 private:
  [[nodiscard]] std::uint32_t RunScore() const;
  [[nodiscard]] float RunProgress() const;
  engine::Routine CountStars();
  engine::Routine AdThen(int indexSong, void (Canvas_End::*next)());
  engine::Routine RetrySequence();
  engine::Routine PlaySequence();
  [[nodiscard]] Callback Continuation(void (Canvas_End::*next)());
  // False when a leaving sequence already runs; else it starts one.
  bool Leave();

  bool leaving_ = false;
};
