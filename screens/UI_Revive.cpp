/*
 * Stages the revive offer and turns its outcome into one of two calls on GameControl. Play resets
 * the visuals and starts Offer, which fades the parts in one after another, then starts a tween
 * that feeds onUpdate and ends in onComplete. A decline, the end of the countdown or a failed
 * video leads to NoThanks; a finished video leads to Revive. countdown_ holds the running tween's
 * id, with 0 for none.
 */
#include "screens/UI_Revive.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/AnalyticsHooks.h"
#include "game/GameControl.h"
#include "game/GameData.h"
#include "screens/AdCalls.h"
#include "screens/ScoreEffect.h"

// Counts down in tenths of the value: 0.25 gives 10 - 2 = 8, 0.95 gives 1, and only a full 1 gives
// 0.
std::string UI_Revive::CountdownText(float value) {
  return engine::Concat(10 - static_cast<int>(std::floor(value * 10)));
}

void UI_Revive::Play() {
  // The button stays dead until the revive group has faded in; Offer enables it just before the
  // countdown starts.
  if (btn_continue) btn_continue->SetInteractable(false);
  Refresh();
  StartRoutine(Offer());
  if (AnalyticsHooks* analytics = GetWorld().Services().Find<AnalyticsHooks>()) {
    analytics->continue_impression(GameData::curSongIndex);
  }
}

void UI_Revive::Refresh() {
  if (txt_countdown) txt_countdown->SetText("10");
  if (img_circleBar) img_circleBar->fillAmount = 0;
  if (twA_blackAlpha) twA_blackAlpha->ResetToBeginning();
  for (engine::AlphaTween* tween : {twA_revive.Get(), twA_nothank.Get()}) {
    if (!tween) continue;
    tween->ResetToBeginning();
    tween->GetGameObject().SetActive(false);
  }
}

engine::Routine UI_Revive::Offer() {
  if (twA_blackAlpha) {
    twA_blackAlpha->PlayForward();
    co_await engine::WaitForSeconds{twA_blackAlpha->duration};
  }
  if (twA_revive) {
    twA_revive->GetGameObject().SetActive(true);
    twA_revive->PlayForward();
    co_await engine::WaitForSeconds{twA_revive->duration};
  }
  if (btn_continue) btn_continue->SetInteractable(true);
  // Drops a countdown left from an earlier offer, so that two tweens never drive the same ring and
  // number.
  StopCountdown();
  countdown_ = engine::Tween::Value({.from = 0,
                                     .to = 1,
                                     .duration = kCountdownSeconds,
                                     .ease = engine::Ease::QuartOut,
                                     .onUpdate = [this](float value) { onUpdate(value); },
                                     .onComplete = [this] { onComplete(); }},
                                    this);
  // Counted from the start of the countdown. With the quartic ease the value is then about 1 -
  // 0.75^4 = 0.68, so the decline control appears when the number is already near 4.
  co_await engine::WaitForSeconds{2.5};
  if (twA_nothank) {
    twA_nothank->GetGameObject().SetActive(true);
    twA_nothank->PlayForward();
  }
}

void UI_Revive::onUpdate(float value) {
  if (img_circleBar) img_circleBar->fillAmount = value;
  if (txt_countdown) txt_countdown->SetText(CountdownText(value));
}

void UI_Revive::onComplete() {
  // The tween has finished by itself; clearing the id first means the StopCountdown inside
  // OnClick_NoThanks has nothing to cancel.
  countdown_ = 0;
  if (img_circleBar) img_circleBar->fillAmount = 1;
  OnClick_NoThanks();
}

bool UI_Revive::CountdownRunning() const { return countdown_ != 0 && engine::Tween::IsRunning(countdown_); }

void UI_Revive::StopCountdown() {
  if (countdown_ != 0) engine::Tween::Cancel(countdown_);
  countdown_ = 0;
}

// A closed offer does not count down behind the result screen.
void UI_Revive::OnDisable() { StopCountdown(); }

void UI_Revive::OnClick_NoThanks() {
  StopCountdown();
  if (GameControl* game = GameControl::Instance()) game->NoThanks();
  SoundManager::Play_btn_click();
}

void UI_Revive::OnClick_Revive() {
  if (btn_continue) btn_continue->SetInteractable(false);
  GameData::isRevive = true;
  // The countdown must not run out behind the video, as onComplete would then end the run the
  // player is trying to continue.
  StopCountdown();
  // The callbacks may arrive after this menu is gone, so they hold a Ref and do nothing when it no
  // longer resolves.
  engine::Ref<UI_Revive> self(this);
  AdCalls::ShowVideoAds(
      *this, GameData::curSongIndex, Item_Source::continue_game, Orbrook::Utils::RewardType::Continue,
      [self] {
        if (UI_Revive* revive = self.Get()) revive->Ads_succeed();
      },
      [self] {
        if (UI_Revive* revive = self.Get()) revive->Ads_failed();
      });
  SoundManager::Play_btn_click();
}

void UI_Revive::Ads_succeed() {
  GameData::isRevive = false;
  engine::Log::Info("Song_revive ", GameData::music_songfile, " ", GameData::curSongIndex);
  if (AnalyticsHooks* analytics = GetWorld().Services().Find<AnalyticsHooks>()) {
    analytics->Song_revive(GameData::music_songfile, GameData::music_songname, GameData::curSongIndex,
                           GameData::GetUnlockType(GameData::curSongIndex));
  }
  if (GameControl* game = GameControl::Instance()) game->Revive();
}

void UI_Revive::Ads_failed() {
  // Both outcomes of the video clear the flag that OnClick_Revive raised.
  GameData::isRevive = false;
  // The notice is skipped when the player closed the video, since it was available then. The run
  // ends in either case.
  if (ScoreEffect* effect = ScoreEffect::Instance(); effect && !AdCalls::LastFailureClosedByPlayer(*this)) {
    effect->Spawn_notify({}, "Video ads isn't available!");
  }
  if (GameControl* game = GameControl::Instance()) game->NoThanks();
  SoundManager::Play_btn_click();
}
