/*
 * Builds the splash, a logo over a court background with a bouncing ball, and, if no FadeScreen
 * exists yet, the loading cover as well. Both fades are put at their start, so logo and cover are
 * invisible until those are played. The cover's ball and caption are its children, so its one fade
 * takes them along.
 */
#include "screens/FadeScreen.h"
#include "screens/ScreenLayouts.h"
#include "screens/SplashScreen.h"
#include "screens/UiKit.h"

namespace screens {

using namespace kit;

void BuildStartScreens(engine::World& world) {
  engine::GameObject& splashRoot = CanvasRoot(world, "Splash", kSortSplash);
  Picture(Fill(world, "Background", splashRoot), "art/ui/bg_court.svg").raycastTarget = false;
  auto& logo = Node(world, "Logo", splashRoot, {0.5f, 0.5f}, {560, 560}, {0, -120});
  Picture(logo, "art/ui/logo.svg", kWhite, true).raycastTarget = false;
  Text(Node(world, "Title", logo, {0.5f, 1}, {600, 120}, {0, 40}), "NET SWISH", {.size = 96, .color = kGold, .outline = 7});
  auto& splash = splashRoot.AddComponent<SplashScreen>();
  splash.twa = &Fade(logo, 0, 1, 0.5);
  splash.tws = &Pop(logo, 0.6f, 0.5);
  splash.twa->SetFraction(0);
  BouncingBall(world, splashRoot, {0, 1334 - 260}, 56);

  // The cover lives on; a copy built by a later start scene removes itself.
  if (!FadeScreen::Instance()) {
    engine::GameObject& fadeRoot = CanvasRoot(world, "FadeScreen", kSortFade);
    auto& fade = fadeRoot.AddComponent<FadeScreen>();
    auto& cover = Fill(world, "Cover", fadeRoot);
    fade.img_cover = &Picture(cover, "", kNight);
    // A transparent cover must not catch the pointer, or the screens below would get no presses.
    fade.img_cover->raycastTarget = false;
    // While the cover is up something moves: a bouncing ball above "LOADING".
    BouncingBall(world, cover, {0, 1334 - 260}, 56);
    // The caption's centre is 1164 units from the top, 90 more than the height given to the ball.
    auto& caption = Node(world, "Loading", cover, {0.5f, 0}, {400, 50}, {0, 1334 - 170});
    Text(caption, "LOADING", {.size = 30, .color = kCream, .outline = 0}).raycastTarget = false;
    fade.twA = &Fade(cover, 0, 1, 0.35);
    fade.twA->SetFraction(0);
  }
}

}  // namespace screens
