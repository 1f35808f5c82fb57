#pragma once
// The game's side of advertising, and the screens' AdRequests: a screen asks it for a
// rewarded video or an interstitial, names the song and the place the request comes from,
// and passes two callbacks. It records that ad context for the ad helper's reports, refuses
// at once when the device is offline, pauses the music and shows the ad-loading overlay
// while the ad runs, and on completion restores the music, hides the overlay and calls the
// screen back. A scene singleton of the game scene.
#include <string>

#include "ads/AdHelper.h"
#include "framework/MySingletonMono.h"
#include "framework/Orbrook/Utils/RewardType.h"
#include "game/Item_Source.h"
#include "screens/AdRequests.h"

class AdsManager : public MySingletonMono<AdsManager>, public AdRequests {
 public:
  // The ad context the helper's reports read.
  static inline int indexSong = 0;
  static inline Item_Source item_Source = Item_Source::Songlist;
  static inline std::string type;  // name of the last rewarded request's RewardType

  AdsManager() = default;
  AdsManager(const AdsManager&) = delete;

  void ShowVideoAds(int indexSong_, Item_Source item_Source_, Orbrook::Utils::RewardType video_type,
                    Callback cb_succeed, Callback cb_failed) override;
  void ShowIntertitial(int indexSong_, Item_Source item_Source_, Callback cb_succeed, Callback cb_failed) override;
  [[nodiscard]] bool LastFailureClosedByPlayer() const override;

  // Test buttons: no offline check, no overlay, no pause.
  void OnClickVideoAds();
  void OnClickBannerAdsBottom();
  void OnClickBannerAdsTop();
  void OnClickBannerAdsPlacement();
  void OnClickBannerAdsHide();
  void OnClickBannerAdsDestroy();
  void OnCompleteBannerAds();
  void OnBannerFail();

  void OnCompleteVideoAds();
  void onCompleteFailed();
  void OnCompleteIntertitialAds();
  void OnCompleteFail();

  // The name of a RewardType ("UnlockSong"); empty outside the enumeration.
  [[nodiscard]] static std::string NameOf(Orbrook::Utils::RewardType type);
  // Forgets the ad context, as a new process would (tests).
  static void ResetContext();

  Callback callback_succeed;
  Callback callback_failed;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void PauseMusic();
  void RestoreMusic();
  [[nodiscard]] Orbrook::Utils::AdHelper* Helper() const;
  // Keeps the request's context and callbacks; offline or without a helper it fails the
  // request and answers null, else it pauses the music, shows the loading overlay and
  // answers the helper to show the ad.
  Orbrook::Utils::AdHelper* BeginShow(int indexSong_, Item_Source item_Source_, Callback cb_succeed, Callback cb_failed);

  int handlerIds_[4] = {0, 0, 0, 0};
  bool closedByPlayer_ = false;
  engine::RoutineHandle pauseFade_;
};
