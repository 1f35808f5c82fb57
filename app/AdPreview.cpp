/*
 * Builds a preview scene from a game screen and adds one object whose component puts the ad or the
 * loading overlay on top. The ad is loaded inside Start, which blocks until the load finishes or
 * times out, while the overlay waits for a later Update. BuildAdPreview expects a name that
 * IsAdPreviewName accepts.
 */
#include "app/AdPreview.h"

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/UrlRequest.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "game/GameData.h"
#include "platform/ads/AdLoad.h"
#include "platform/ads/AdOverlay.h"
#include "screens/ScreenPreview.h"
#include "screens/UI_LoadingAds.h"

namespace app {
namespace {

constexpr double kLoadWaitSeconds = 5;

// Loads one ad of its kind and shows it as soon as the scene starts.
class AdPreview : public engine::Component {
 public:
  // BuildAdPreview sets this once AddComponent has returned, so code run during that call would
  // still see Interstitial.
  platform::ads::CreativeKind kind = platform::ads::CreativeKind::Interstitial;

 protected:
  void Start() override {
    platform::ads::AdLoad load(GameData::ContentBaseUrl(), kind, 0, true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLoadWaitSeconds);
    while (!load.Poll() && std::chrono::steady_clock::now() < until) {
      // No frame completes while Start blocks, so the loop itself has to drive the web requests.
      engine::UrlRequest::PollAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Not done here means the deadline passed, so Error() is read only from a finished load.
    // Either way the scene stays up without an ad.
    if (!load.Done() || load.Failed()) {
      engine::Log::Error("The ad preview has no ad: ", load.Done() ? load.Error().description : "the load timed out");
      return;
    }
    platform::ads::AdOverlay::Open(GetWorld(),
                                   kind == platform::ads::CreativeKind::Rewarded ? platform::ads::AdOverlay::Kind::Rewarded
                                                                                  : platform::ads::AdOverlay::Kind::Interstitial,
                                   load.Ad(), {});
  }
};

class LoadingAdsPreview : public engine::Component {
 protected:
  // The count equals 2 in a single Update: the first call makes it 1, the second shows the
  // overlay, later ones do nothing.
  void Update() override {
    // After the screens' first frame, so the main screen is up beneath it.
    if (++frames_ == 2) UI_LoadingAds::Show();
  }

 private:
  int frames_ = 0;
};

}  // namespace

bool IsAdPreviewName(const std::string& name) {
  return name == "interstitial" || name == "video" || name == "adloading";
}

void BuildAdPreview(engine::World& world, const std::string& name, double quitAfter) {
  // A name that is neither ad falls through to "main", which is how "adloading" gets its screen.
  const std::string base = name == "interstitial" ? "result" : name == "video" ? "revive" : "main";
  screens::BuildPreviewScene(world, base, quitAfter);
  if (name == "adloading") {
    world.CreateObject("AdPreview").AddComponent<LoadingAdsPreview>();
    return;
  }
  world.CreateObject("AdPreview").AddComponent<AdPreview>().kind =
      name == "video" ? platform::ads::CreativeKind::Rewarded : platform::ads::CreativeKind::Interstitial;
}

}  // namespace app
