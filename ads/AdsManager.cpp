/*
 * Carries an ad request from a game screen to the ad helper and its result back. BeginShow stores
 * the song, place and callbacks, and the show methods give the helper two lambdas that lead to the
 * completion methods. Those restore the music, take the stored callbacks out, run the one that
 * fits and hide the overlay. Between OnEnable and OnDisable the object also listens to the
 * helper's own events. Context and callbacks are single slots, so a new request overwrites the
 * last one's.
 */
#include "ads/AdsManager.h"

#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/Development.h"
#include "framework/MyUtils.h"
#include "game/GameData.h"
#include "screens/UI_LoadingAds.h"

using Orbrook::Utils::AdHelper;
using Orbrook::Utils::AdsBannerPosition;
using Orbrook::Utils::RewardType;

std::string AdsManager::NameOf(RewardType type) {
  switch (type) {
    case RewardType::Ruby:
      return "Ruby";
    case RewardType::Energy:
      return "Energy";
    case RewardType::Continue:
      return "Continue";
    case RewardType::MultiplyRewards:
      return "MultiplyRewards";
    case RewardType::UnlockSong:
      return "UnlockSong";
    case RewardType::UnlockBall:
      return "UnlockBall";
    case RewardType::Custom:
      return "Custom";
  }
  return "";
}

void AdsManager::ResetContext() {
  indexSong = 0;
  item_Source = Item_Source::Songlist;
  type.clear();
}

AdHelper* AdsManager::Helper() const { return AdHelper::Instance(); }

AdHelper* AdsManager::BeginShow(int indexSong_, Item_Source item_Source_, Callback cb_succeed, Callback cb_failed) {
  indexSong = indexSong_;
  item_Source = item_Source_;
  callback_succeed = std::move(cb_succeed);
  callback_failed = std::move(cb_failed);
  // Cleared before the offline check, so a request refused here does not report that the player
  // closed an earlier ad.
  closedByPlayer_ = false;
  // Offline and no helper end the same way: the failure callback runs before this returns, with
  // the music untouched and no overlay shown.
  AdHelper* helper = MyUtils::CheckInternet() ? Helper() : nullptr;
  if (!helper) {
    if (callback_failed) callback_failed();
    return nullptr;
  }
  PauseMusic();
  UI_LoadingAds::Show();
  return helper;
}

void AdsManager::ShowVideoAds(int indexSong_, Item_Source item_Source_, RewardType video_type, Callback cb_succeed,
                              Callback cb_failed) {
  type = NameOf(video_type);
  AdHelper* helper = BeginShow(indexSong_, item_Source_, std::move(cb_succeed), std::move(cb_failed));
  if (!helper) return;
  helper->ShowRewardVideo(video_type, [this] { OnCompleteVideoAds(); }, [this] { onCompleteFailed(); });
}

void AdsManager::ShowIntertitial(int indexSong_, Item_Source item_Source_, Callback cb_succeed, Callback cb_failed) {
  AdHelper* helper = BeginShow(indexSong_, item_Source_, std::move(cb_succeed), std::move(cb_failed));
  if (!helper) return;
  // An interstitial uses the rewarded video's completion pair, so its callbacks, music and overlay
  // are settled by the same code.
  helper->ShowInterstitial([this] { OnCompleteVideoAds(); }, [this] { onCompleteFailed(); },
                           Orbrook::Utils::ClickShowAdsType::NoRewardCallIntertitial);
}

bool AdsManager::LastFailureClosedByPlayer() const { return closedByPlayer_; }

// PauseBGM(0, 1), with the fade run here so that an ad over before it ends can stop it:
// otherwise the fade would pause the music again after the restore.
void AdsManager::PauseMusic() {
  SoundManager* sound = SoundManager::Instance();
  if (!sound || sound->channels.empty() || !sound->channels[0]->IsPlaying()) return;
  // A fade left from an earlier request is stopped before its handle is overwritten, since
  // afterwards nothing here could stop it.
  StopRoutine(pauseFade_);
  pauseFade_ = StartRoutine(sound->Handle_PauseBGM(0, 1));
}

void AdsManager::RestoreMusic() {
  if (GameData::isRevive) return;  // the revived run starts its music itself
  SoundManager* sound = SoundManager::Instance();
  if (!sound || sound->channels.empty()) return;
  StopRoutine(pauseFade_);
  pauseFade_ = {};
  sound->ResumeBGM(0);
  // Started on the sound manager with no handle kept, so this class cannot stop the fade-in once
  // it has begun.
  sound->StartRoutine(sound->SmoothUpVolumn(1, 0, 1));
}

void AdsManager::OnCompleteVideoAds() {
  engine::Log::Info("Ads reward success");
  RestoreMusic();
  // The callback may start the next request: it gets a clean pair of its own.
  const Callback succeed = std::exchange(callback_succeed, nullptr);
  // With both slots empty, a second completion, such as one from the helper's event, finds no
  // callback to run.
  callback_failed = nullptr;
  if (succeed) succeed();
  UI_LoadingAds::Hide();
}

void AdsManager::onCompleteFailed() {
  engine::Log::Info("Ads reward fail");
  RestoreMusic();
  // Read before the failure callback runs, so that a screen can call LastFailureClosedByPlayer
  // from inside it and get the answer for this failure.
  closedByPlayer_ = AdHelper::IsInstanceValid() && AdHelper::Instance()->LastFailureClosedByPlayer();
  const Callback failed = std::exchange(callback_failed, nullptr);
  callback_succeed = nullptr;
  if (failed) failed();
  UI_LoadingAds::Hide();
}

// The interstitial events only bring the music back; the screen's callbacks run through the
// lambdas given to the helper.
void AdsManager::OnCompleteIntertitialAds() { RestoreMusic(); }

void AdsManager::OnCompleteFail() { RestoreMusic(); }

void AdsManager::OnEnable() {
  MySingletonMono<AdsManager>::OnEnable();
  if (!AdHelper::IsInstanceValid()) return;
  AdHelper* helper = AdHelper::Instance();
  // The ids are kept by position, and OnDisable removes them by the same indexes, so the two lists
  // must change together.
  handlerIds_[0] = helper->onIntertitialFailed.Add([this] { OnCompleteFail(); });
  handlerIds_[1] = helper->onRewardVideoFailed.Add([this] { onCompleteFailed(); });
  handlerIds_[2] = helper->onIntertitialWatched.Add([this] { OnCompleteIntertitialAds(); });
  handlerIds_[3] = helper->onRewardVideoWatched.Add([this] { OnCompleteVideoAds(); });
}

void AdsManager::OnDisable() {
  // Without a living helper there is nothing to unhook, but the base OnDisable still has to run.
  if (AdHelper* helper = AdHelper::IsInstanceValid() ? AdHelper::Instance() : nullptr) {
    helper->onIntertitialFailed.Remove(handlerIds_[0]);
    helper->onRewardVideoFailed.Remove(handlerIds_[1]);
    helper->onIntertitialWatched.Remove(handlerIds_[2]);
    helper->onRewardVideoWatched.Remove(handlerIds_[3]);
  }
  MySingletonMono<AdsManager>::OnDisable();
}

void AdsManager::OnDestroy() {
  // Takes this object back from the world's services, so that no screen is handed an AdRequests
  // that is being destroyed.
  GetWorld().Services().Withdraw<AdRequests>(this);
}

// Test buttons.

void AdsManager::OnClickVideoAds() {
  if (AdHelper* helper = Helper()) {
    // Does not go through BeginShow, so indexSong, item_Source and type keep the values of the
    // last request.
    helper->ShowRewardVideo(RewardType::Ruby, [this] { OnCompleteVideoAds(); }, [this] { onCompleteFailed(); });
  }
}

void AdsManager::OnClickBannerAdsBottom() {
  if (AdHelper* helper = Helper()) {
    helper->ShowBannerAds(RewardType::Ruby, AdsBannerPosition::BOTTOM, [this] { OnCompleteBannerAds(); },
                          [this] { OnBannerFail(); });
  }
}

void AdsManager::OnClickBannerAdsTop() {
  if (AdHelper* helper = Helper()) {
    helper->ShowBannerAds(RewardType::Ruby, AdsBannerPosition::TOP, [this] { OnCompleteBannerAds(); },
                          [this] { OnBannerFail(); });
  }
}

void AdsManager::OnClickBannerAdsPlacement() {
  if (AdHelper* helper = Helper()) {
    helper->ShowBannerAdsPlacement(RewardType::Ruby, AdsBannerPosition::BOTTOM, "Show banner test",
                                   [this] { OnCompleteBannerAds(); }, [this] { OnBannerFail(); });
  }
}

void AdsManager::OnClickBannerAdsHide() {
  if (AdHelper* helper = Helper()) helper->HideBannerAds();
}

void AdsManager::OnClickBannerAdsDestroy() { Development::Log("[AdsManager ] Destroy"); }

void AdsManager::OnCompleteBannerAds() { Development::Log("[AdsManager ] show banner success"); }

void AdsManager::OnBannerFail() { Development::Log("[AdsManager ] show banner fail"); }
