/*
 * Settles a finished run and then leads the player on. Init reads the score and progress from the
 * RunResult service, pays and records them, fills the labels and suggestions, and starts the star
 * count. The leaving buttons share one path: Leave lets the first press through, AdThen fades and
 * asks for an interstitial, and a Do_ method carries on whether or not the ad was shown. Retry and
 * home skip the ad while countPlay is 2 or less. The star count runs as a routine over starDisplay
 * and starCur, which Init and a watched video both feed.
 */
#include "screens/Canvas_End.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/GameControl.h"
#include "game/GameData.h"
#include "game/SongResults.h"
#include "game/RunReplays.h"
#include "game/AnalyticsHooks.h"
#include "screens/AdCalls.h"
#include "screens/CanvasManager.h"
#include "screens/FadeScreen.h"
#include "screens/RunResult.h"
#include "screens/SceneLoads.h"
#include "screens/ScoreEffect.h"
#include "screens/UI_SongEntry.h"
#include "screens/UI_Waitting.h"

int Canvas_End::RatingOf(float progress) {
  // Three stars need a progress of exactly 1, so 0.99 still rates two.
  if (progress == 1.0f) return 3;
  if (progress >= 0.7f) return 2;
  if (progress >= 0.4f) return 1;
  return 0;
}

float Canvas_End::FillOf(int rating) {
  static constexpr float kFill[] = {0, 0.333f, 0.666f, 1};
  // The clamp keeps the index inside the table; each star fills about a third of the image.
  return kFill[std::clamp(rating, 0, 3)];
}

int Canvas_End::Payment(int rating, int paid) {
  // A song pays at most three stars in all, and never takes any back.
  return paid < 0 ? rating : std::max(0, std::min(rating, 3 - std::min(paid, 3)));
}

// The run's score and progress; a scene without a run reads as 0.
std::uint32_t Canvas_End::RunScore() const {
  const RunResult* run = GetWorld().Services().Find<RunResult>();
  return run ? run->scoreCur() : 0;
}

float Canvas_End::RunProgress() const {
  const RunResult* run = GetWorld().Services().Find<RunResult>();
  return run ? run->progressCur() : 0;
}

int Canvas_End::GetStarBonus() const {
  // Judged against the record as it stands at the call. Once Init has recorded this run, the
  // answer can differ from what the run was paid.
  const int rating = RatingOf(RunProgress());
  const ClassSongResult* result = SongResults::Of(GameData::curSongIndex);
  return Payment(rating, result ? result->star : -1);
}

void Canvas_End::Init() {
  UserData* user = GameData::userData.get();
  if (!user) {
    engine::Log::Error("Result screen opened without a player record");
    return;
  }
  leaving_ = false;
  // A watched replay shows its result; the run it repeats was paid and recorded already.
  const bool watching = Watching();
  if (!watching) user->countPlay = engine::SaturatingAdd(user->countPlay, 1);
  UI_Waitting::Reset();
  // Taken before the payment below, so the label starts at the old total and AnimStar has a
  // difference to count up.
  starDisplay = starCur = user->coin;
  if (txt_star) txt_star->SetText(engine::Concat(starDisplay));
  bonusStar = 0;

  const std::uint32_t score = RunScore();
  const float progress = RunProgress();
  const std::string& name = GameData::music_songname;
  // Shows the part before the first underscore, as in "Title_Artist" giving "Title". Without an
  // underscore find returns npos and substr keeps the whole name.
  if (txt_level) txt_level->SetText(name.substr(0, name.find('_')));
  if (txt_score) txt_score->SetText(engine::Concat(score));

  const int rating = RatingOf(progress);
  if (img_star) img_star->fillAmount = FillOf(rating);
  const ClassSongResult* result = SongResults::Of(GameData::curSongIndex);
  // Must come before SongResults::Record, so that the payment is measured against earlier runs and
  // not against this one.
  bonusStar = watching ? 0 : Payment(rating, result ? result->star : -1);
  if (!watching) {
    user->coin = engine::SaturatingAdd(user->coin, engine::SaturatingAdd(bonusStar, GameData::StarBonusEarned));
    // The song's record keeps the best rating reached, which the song list shows and which
    // caps what later runs of the song pay.
    SongResults::Record(GameData::curSongIndex, engine::SaturatingInt(score), rating, 0);
    GameData::Save();
  }

  indexSong1 = GameData::GetSongUnlockByCoin();
  indexSong2 = GameData::GetSongUnlockByAds();
  // -1 means there was no song to suggest of that kind, so a random one takes the place.
  if (indexSong1 == -1) indexSong1 = GameData::GetSongRandom();
  if (indexSong2 == -1) indexSong2 = GameData::GetSongRandom();
  if (song_1) song_1->Init(indexSong1);
  if (song_2) song_2->Init(indexSong2);

  // Counts rating stars and the stars earned in the run together, the same sum a video pays again.
  // It is 0 for a watched replay, which also turns the video button off.
  const int total = watching ? 0 : bonusStar + GameData::StarBonusEarned;
  if (btn_ads) btn_ads->SetInteractable(total != 0);
  if (txt_Bonusstar) txt_Bonusstar->SetText(total != 0 ? engine::Concat("(", total, ")") : std::string());
  if (txt_play) txt_play->SetText(total != 0 ? kHintVideo : kHintNothing);
  AnimShow();
  if (total > 0) AnimStar();
  engine::Log::Info("Song_result ", GameData::music_songfile, " score=", score, " star=", total);
  if (AnalyticsHooks* analytics = GetWorld().Services().Find<AnalyticsHooks>()) {
    const RunResult* run = GetWorld().Services().Find<RunResult>();
    analytics->Song_result(GameData::music_songfile, GameData::music_songname, GameData::curSongIndex,
                           GameData::GetUnlockType(GameData::curSongIndex), run ? run->GetProgresstion() : 0,
                           static_cast<int>(score), run ? run->getTimePlay() : 0, total);
    analytics->song_suggest_show(indexSong1);
    analytics->song_suggest_show(indexSong2);
  }
}

// Call it after the coins have changed: it takes the new total as the target and leaves
// starDisplay at the old one. With 10 shown and 13 owned, the label steps through 11, 12 and 13.
void Canvas_End::AnimStar() {
  if (GameData::userData) starCur = GameData::userData->coin;
  if (txt_star) txt_star->SetText(engine::Concat(starDisplay));
  if (GetGameObject().ActiveInHierarchy()) StartRoutine(CountStars());
}

engine::Routine Canvas_End::CountStars() {
  co_await engine::WaitForSeconds{0.25};
  if (ScoreEffect* effect = ScoreEffect::Instance()) effect->Spawn_plusStar(starCur - starDisplay);
  while (starDisplay != starCur) {
    co_await engine::WaitForSeconds{0.15};
    // A video's payment can start a second count while the first still runs, and both move
    // starDisplay. The other one may have reached the total during this wait; without the test
    // this one would step past it.
    if (starDisplay == starCur) break;
    starDisplay += starCur > starDisplay ? 1 : -1;
    if (txt_star) txt_star->SetText(engine::Concat(starDisplay));
  }
}

// The ad may answer long after the press, so the callback holds a Ref and does nothing if the
// screen is gone by then.
Callback Canvas_End::Continuation(void (Canvas_End::*next)()) {
  return [self = engine::Ref<Canvas_End>(this), next] {
    if (Canvas_End* end = self.Get()) (end->*next)();
  };
}

engine::Routine Canvas_End::AdThen(int indexSong, void (Canvas_End::*next)()) {
  FadeScreen::Show();
  co_await engine::WaitForSeconds{0.5};
  // Success and failure get the same continuation, so a missing ad never keeps the player on this
  // screen. The continuation also has to hide the fade raised above.
  AdCalls::ShowIntertitial(*this, indexSong, Item_Source::result_game, Continuation(next), Continuation(next));
}

// Call it last before starting to leave: a true result blocks the other buttons until the next
// Init.
bool Canvas_End::Leave() {
  if (leaving_) return false;
  leaving_ = true;
  return true;
}

void Canvas_End::OnClick_Retry() {
  if (!Leave()) return;
  SoundManager::Play_btn_click();
  // Init has already counted the run just shown, so a countPlay of 3 on this screen is the first
  // that asks for an ad.
  if (GameData::userData && GameData::userData->countPlay > 2) {
    StartRoutine(AdThen(GameData::curSongIndex, &Canvas_End::Do_Retry));
  } else {
    Do_Retry();
  }
}

void Canvas_End::Do_Retry() { StartRoutine(RetrySequence()); }

engine::Routine Canvas_End::RetrySequence() {
  UI_Waitting::Show();
  FadeScreen::Hide();
  co_await engine::WaitForSeconds{1};
  if (GameControl* game = GameControl::Instance()) game->Retry();
}

void Canvas_End::OnClick_home() {
  if (!Leave()) return;
  SoundManager::Play_btn_click();
  if (GameData::userData && GameData::userData->countPlay > 2) {
    StartRoutine(AdThen(GameData::curSongIndex, &Canvas_End::Do_Home));
  } else {
    Do_Home();
  }
}

void Canvas_End::Do_Home() {
  screens::LoadScene(screens::kStartScene);
  FadeScreen::Hide();
}

// Unlike retry and home, a suggested song asks for the ad whatever countPlay is. Another value of
// i returns before Leave, so the buttons stay usable.
void Canvas_End::OnClick_play(int i) {
  if (leaving_) return;
  if (i == 1) {
    curI = indexSong1;
  } else if (i == 2) {
    curI = indexSong2;
  } else {
    return;
  }
  if (!Leave()) return;
  StartRoutine(AdThen(curI, &Canvas_End::Do_play));
}

void Canvas_End::Do_play() { StartRoutine(PlaySequence()); }

engine::Routine Canvas_End::PlaySequence() {
  UI_Waitting::Show();
  FadeScreen::Hide();
  co_await engine::WaitForSeconds{0.5};
  const int song = curI;
  // Nothing below suspends again, so closing the screen that runs this routine cannot cut it off
  // before Play.
  if (CanvasManager* manager = CanvasManager::Instance()) manager->Close(UIType::End, false);
  if (GameControl* game = GameControl::Instance()) game->Play(song, Item_Source::Suggestion);
  if (AnalyticsHooks* analytics = GetWorld().Services().Find<AnalyticsHooks>()) {
    analytics->Song_Start(GameData::music_songfile, GameData::music_songname, GameData::curSongIndex,
                          Item_Source::Suggestion, GameData::GetUnlockType(song));
  }
}

bool Canvas_End::Watching() const {
  const RunReplays* replays = GetWorld().Services().Find<RunReplays>();
  return replays && replays->Watching();
}

void Canvas_End::OnClick_Replay() {
  if (leaving_) return;
  SoundManager::Play_btn_click();
  RunReplays* replays = GetWorld().Services().Find<RunReplays>();
  // An answer with text is the reason for a refusal. The screen then stays open, and since
  // leaving_ was not set its buttons still work.
  const std::string why = replays ? replays->WatchLastRun() : "there are no replays in this scene";
  if (!why.empty()) {
    engine::Log::Warning("Replay: the last run cannot be watched: ", why);
    if (ScoreEffect* effect = ScoreEffect::Instance()) effect->Spawn_notify({}, "Replay can't be played!");
    return;
  }
  if (CanvasManager* manager = CanvasManager::Instance()) manager->Close(UIType::End, false);
}

void Canvas_End::OnClick_ads() {
  if (leaving_) return;
  engine::Ref<Canvas_End> self(this);
  AdCalls::ShowVideoAds(
      *this, GameData::curSongIndex, Item_Source::result_game, Orbrook::Utils::RewardType::MultiplyRewards,
      [self] {
        if (Canvas_End* end = self.Get()) end->Ads_succeed();
      },
      [self] {
        if (Canvas_End* end = self.Get()) end->Ads_failed();
      });
}

void Canvas_End::Ads_succeed() {
  if (UserData* user = GameData::userData.get()) {
    // bonusStar and StarBonusEarned must still hold what Init paid. With 2 and 5, Init added 7 and
    // this adds 7 more.
    user->coin = engine::SaturatingAdd(user->coin, engine::SaturatingAdd(bonusStar, GameData::StarBonusEarned));
  }
  GameData::Save();
  if (btn_ads) btn_ads->SetInteractable(false);
  if (txt_play) txt_play->SetText(kHintDoubled);
  AnimStar();
}

// The button stays enabled, so the player can try another video.
void Canvas_End::Ads_failed() {
  if (ScoreEffect* effect = ScoreEffect::Instance(); effect && !AdCalls::LastFailureClosedByPlayer(*this)) {
    effect->Spawn_notify({}, "Video ads isn't available!");
  }
}
