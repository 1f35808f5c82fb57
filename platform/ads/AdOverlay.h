#pragma once
// The ad on screen, drawn above every screen of the game:
//   interstitial  a full-window card with the ad's picture, title and text, an "AD" tag and a
//                 close button that works after 5 s (it counts down until then);
//   rewarded      the picture moving gently while the ad's clip plays on its own source,
//                 "Reward in N" counting down to the reward, and a close button that works
//                 at any time (closing before the end forfeits the reward).
// Mouse, touch and Escape (where closing is allowed) work on it like on every widget; it
// counts unscaled time, so it runs on the simulated clock headless and ignores the game's
// time scale. It survives scene loads and destroys itself once closed.
#include <functional>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "platform/ads/AdLoad.h"

namespace engine {
class World;
}

namespace platform::ads {

class AdOverlay : public engine::Component {
 public:
  enum class Kind { Interstitial, Rewarded };
  struct Callbacks {
    std::function<void()> clicked;  // the player tapped the ad
    std::function<void()> ended;    // a rewarded video reached its end
    std::function<void()> closed;   // the player closed it
  };

  static constexpr double kInterstitialCloseDelay = 5;
  // Above every canvas of the game (its fade cover included).
  static constexpr int kSortOrder = 1000;

  // Shows `ad` in `world` (object "AdOverlay").
  static AdOverlay& Open(engine::World& world, Kind kind, LoadedAd ad, Callbacks callbacks);

  AdOverlay() = default;
  AdOverlay(const AdOverlay&) = delete;

  [[nodiscard]] Kind GetKind() const { return kind_; }
  [[nodiscard]] bool CloseActive() const;
  // Seconds until the reward (rewarded) or until closing works (interstitial); 0 after.
  [[nodiscard]] double Remaining() const;
  [[nodiscard]] bool Ended() const { return ended_; }
  // The video's clip is playing on the overlay's own source.
  [[nodiscard]] bool SoundPlaying() const { return sound_ && sound_->IsPlaying(); }
  // The app went to the background: the video and its sound wait.
  void SetPaused(bool paused);
  // Closes it as the close button does, when closing is allowed; false otherwise.
  bool RequestClose();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Build(engine::World& world);
  void Refresh();
  void Close();

  Kind kind_ = Kind::Interstitial;
  LoadedAd ad_;
  Callbacks callbacks_;
  double elapsed_ = 0;
  bool paused_ = false;
  bool ended_ = false;
  bool closed_ = false;
  int backHandler_ = 0;
  std::unique_ptr<engine::AudioSource> sound_;
  engine::Ref<engine::Button> close_;
  engine::Ref<engine::Label> closeLabel_;
  engine::Ref<engine::Label> countdown_;
  engine::Ref<engine::UiImage> progress_;
  engine::Ref<engine::GameObject> picture_;
};

}  // namespace platform::ads
