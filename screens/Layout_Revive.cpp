/*
 * Builds the revive prompt as a tree of nodes under one canvas root and returns its UI_Revive
 * component with references to the parts it must drive. Those are three fades, for the dimmed
 * backdrop, the dialog and the decline button, plus the countdown text, its circular bar and the
 * continue button. Both buttons call back into the screen; no timing or game decision is made
 * here.
 */
#include "screens/ScreenLayouts.h"
#include "screens/UI_Revive.h"
#include "screens/UiKit.h"

namespace screens {

using namespace kit;

UI_Revive& BuildReviveScreen(engine::World& world) {
  engine::GameObject& root = CanvasRoot(world, "UI_Revive", kSortRevive);
  auto& screen = root.AddComponent<UI_Revive>();
  auto& black = Fill(world, "Black", root);
  Picture(black, "", kDim);
  screen.twA_blackAlpha = &Fade(black, 0, 1, 0.3);

  auto& group = Node(world, "Revive", root, {0.5f, 0.5f}, {640, 760}, {0, -60});
  screen.twA_revive = &Fade(group, 0, 1, 0.3);
  Picture(group, "art/ui/dialog.svg");
  auto& ribbon = Node(world, "Ribbon", group, {0.5f, 0}, {520, 130}, {0, 0});
  Picture(ribbon, "art/ui/ribbon.svg");
  Text(Node(world, "Title", ribbon, {0.5f, 0.5f}, {440, 80}, {0, -10}), "CONTINUE?", {.size = 54});

  auto& ring = Node(world, "Ring", group, {0.5f, 0}, {330, 330}, {0, 300});
  Picture(ring, "art/ui/ring.svg", kWhite, true).raycastTarget = false;
  auto& bar = Node(world, "Bar", ring, {0.5f, 0.5f}, {300, 300});
  // The bar and the number below are separate parts and "10" is just a starting text, so a
  // countdown has to update both.
  screen.img_circleBar = &Picture(bar, "", kOrange);
  screen.img_circleBar->fillMethod = engine::FillMethod::Radial360;
  screen.img_circleBar->fillOrigin = 2;
  screen.img_circleBar->fillInnerRatio = 0.8f;
  screen.img_circleBar->raycastTarget = false;
  screen.txt_countdown = &Text(Node(world, "Count", ring, {0.5f, 0.5f}, {200, 160}, {0, -6}), "10",
                               {.size = 130, .color = kInk, .outline = 0});

  Text(Node(world, "Offer", group, {0.5f, 0}, {560, 50}, {0, 510}), "Watch a video to keep your run",
       {.size = 30, .color = kInk, .outline = 0, .font = "regular"});
  auto& cont = Node(world, "Continue", group, {0.5f, 0}, {420, 120}, {0, 620});
  PillButton(world, cont, "art/ui/btn_blue.svg", "art/ui/icon_video.svg", "REVIVE",
             [ref = engine::Ref<UI_Revive>(&screen)] {
               if (UI_Revive* r = ref.Get()) r->OnClick_Revive();
             }, 48);
  screen.btn_continue = cont.GetComponent<engine::Button>();

  // A child of the root, not of the dialog group, so its fade can run apart from the dialog's.
  auto& noThanks = Node(world, "NoThanks", root, {0.5f, 0.5f}, {320, 80}, {0, 400});
  // The lambda holds a Ref, not the screen itself, and a press does nothing when Get() gives null.
  MakeButton(noThanks, "", [ref = engine::Ref<UI_Revive>(&screen)] {
    if (UI_Revive* r = ref.Get()) r->OnClick_NoThanks();
  });
  // Zero alpha hides the button's own picture and leaves the caption to be seen.
  noThanks.GetComponent<engine::UiImage>()->color = engine::Color{0, 0, 0, 0};
  Text(Node(world, "Caption", noThanks, {0.5f, 0.5f}, {320, 70}), "No thanks", {.size = 38, .color = kCream});
  screen.twA_nothank = &Fade(noThanks, 0, 1, 0.3);
  return screen;
}

}  // namespace screens
