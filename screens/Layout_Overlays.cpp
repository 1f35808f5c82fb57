/*
 * Builds the layers that lie over the screens: the waiting and video-loading covers, the warning
 * flash and the templates of the floating texts. The two covers put their component on an active
 * root and their visuals in a container that starts switched off, so the component can bring the
 * container up. The warning instead keeps its flash active and hides it by alpha. ScoreEffect gets
 * four inactive templates, one for notices and three for floating scores and stars.
 */
#include "engine/core/Log.h"
#include "screens/ScoreEffect.h"
#include "screens/ScoreEffect_item.h"
#include "screens/ScreenLayouts.h"
#include "screens/TextDotAnim.h"
#include "screens/UI_LoadingAds.h"
#include "screens/UI_Waitting.h"
#include "screens/UiKit.h"
#include "screens/WarningUI.h"

namespace screens {

using namespace kit;

// "LOADING" with animated dots after it.
static void LoadingCaption(engine::World& world, engine::GameObject& parent, const std::string& text, float y) {
  Text(Node(world, "Caption", parent, {0.5f, 0.5f}, {520, 70}, {-20, y}), text, {.size = 48});
  // The dots have a left-aligned label of their own, starting at x 105, so adding or removing dots
  // does not shift the caption.
  auto& dots = Node(world, "Dots", parent, {0.5f, 0.5f}, {90, 70}, {150, y});
  auto& anim = dots.AddComponent<TextDotAnim>();
  anim.txt = &Text(dots, ".", {.size = 48, .align = engine::TextAlign::Left});
}

void BuildWaiting(engine::World& world) {
  engine::GameObject& root = CanvasRoot(world, "UI_Waitting", kSortWaiting);
  auto& waiting = root.AddComponent<UI_Waitting>();
  auto& container = Fill(world, "Container", root);
  // Opaque: it hides (and spares drawing) the screens below, and keeps taps off them.
  Picture(container, "", kNight);
  // The container is what gets switched, not the root, because the component sits on the root and
  // must stay active.
  waiting.container = &container;
  waiting.twA_BlackAlpha = &Fade(container, 0, 1, 0.25);
  auto& panel = Node(world, "Content", container, {0.5f, 0.5f}, {600, 300});
  BouncingBall(world, panel, {0, -20}, 110);
  LoadingCaption(world, panel, "LOADING", 30);
  auto& track = Node(world, "Bar", panel, {0.5f, 0.5f}, {500, 44}, {0, 110});
  Picture(track, "art/ui/bar_track.svg").raycastTarget = false;
  // Smaller than the track by 16 each way, which leaves a rim of 8 around the fill, empty at
  // first.
  auto& fill = Node(world, "Fill", track, {0.5f, 0.5f}, {484, 28});
  waiting.img_barFill = &Picture(fill, "art/ui/bar_fill.svg");
  waiting.img_barFill->fillMethod = engine::FillMethod::Horizontal;
  waiting.img_barFill->fillAmount = 0;
  waiting.img_barFill->raycastTarget = false;
  container.SetActive(false);
}

void BuildLoadingAds(engine::World& world) {
  engine::GameObject& root = CanvasRoot(world, "UI_LoadingAds", kSortLoadingAds);
  auto& loading = root.AddComponent<UI_LoadingAds>();
  auto& container = Fill(world, "Container", root);
  // Dimmed and not opaque, unlike the waiting cover: the screen below stays visible but gets no
  // presses.
  Picture(container, "", kDim);
  loading.container = &container;
  loading.twA_BlackAlpha = &Fade(container, 0, 1, 0.25);
  auto& panel = Node(world, "Content", container, {0.5f, 0.5f}, {560, 260});
  Picture(panel, "art/ui/dialog.svg");
  Picture(Node(world, "Icon", panel, {0.5f, 0}, {90, 90}, {0, 70}), "art/ui/icon_video_dark.svg", kWhite, true)
      .raycastTarget = false;
  Text(Node(world, "Caption", panel, {0.5f, 0}, {480, 60}, {0, 170}), "Loading video...",
       {.size = 38, .color = kInk, .outline = 0});
  container.SetActive(false);
}

void BuildWarning(engine::World& world) {
  engine::GameObject& root = CanvasRoot(world, "WarningUI", kSortWarning);
  auto& warning = root.AddComponent<WarningUI>();
  auto& flash = Fill(world, "Flash", root);
  // The flash fills the display and is never switched off here, so as a pointer target it would
  // swallow the presses meant for the screens below, even while clear.
  Picture(flash, "art/ui/warning.svg").raycastTarget = false;
  warning.twA = &Fade(flash, 1, 0, 0.5, engine::Ease::QuadOut);
  // Puts the tween at its end, alpha 0. Without this the flash could stand at full strength before
  // the first warning.
  warning.twA->SetFraction(1);
}

// A floating text template at `y`, inactive.
static engine::GameObject& FloatingText(engine::World& world, engine::GameObject& parent, const std::string& name,
                                        engine::Vec2 at, const TextStyle& style) {
  // `at` is the centre, measured from the top middle of the display. The text starts empty, and
  // the object is switched off because it serves as a template.
  auto& object = Node(world, name, parent, {0.5f, 0}, {700, 90}, at);
  auto& item = object.AddComponent<ScoreEffect_item>();
  item.txt = &Text(object, "", style);
  object.SetActive(false);
  return object;
}

// The notice template: a dark pill with a gold rim and the text on it, inactive. ScoreEffect
// sizes each copy to its text and places it on the open screen's notice spot.
static engine::GameObject& NoticePill(engine::World& world, engine::GameObject& parent) {
  constexpr float kHeight = 84;
  auto& object = Node(world, "pf_textnoti", parent, {0.5f, 0}, {600, kHeight}, {0, ScoreEffect::kNoticeY});
  auto& rim = Fill(world, "Rim", object);
  Picture(rim, "", kGold).cornerRadius = kHeight / 2;
  auto& backing = Fill(world, "Backing", object);
  // The backing is 8 smaller than the pill each way, so 4 of the gold rim shows on every side.
  engine::RectTransform::Of(backing).sizeDelta = {-8, -8};
  // The radius shrinks by the same 4, from 42 to 38, which is half of the backing's height of 76.
  // Both ends stay fully round and the rim keeps an even width.
  Picture(backing, "", kNight.WithAlpha(0.96f)).cornerRadius = kHeight / 2 - 4;
  auto& caption = Fill(world, "Text", object);
  // Leaves 30 free at the left and right and 6 above and below, which keeps the text off the
  // rounded ends.
  engine::RectTransform::Of(caption).sizeDelta = {-60, -12};
  auto& item = object.AddComponent<ScoreEffect_item>();
  item.txt = &Text(caption, "", {.size = 32, .color = kWhite, .outline = 0});
  item.lifeTime = 2.2f;
  // A notice stays on its spot, while the star pop-up is given a rise of its own.
  item.rise = 0;
  item.fadeOutShare = 0.18f;
  item.popFrom = 0.85f;
  item.followsNoticeSpot = true;
  // Has to come after the rim, the backing and the text are made: a graphic added later would
  // still catch the pointer and block what lies under the notice.
  for (engine::Graphic* graphic : object.GetComponentsInChildren<engine::Graphic>(true)) graphic->raycastTarget = false;
  object.SetActive(false);
  return object;
}

void BuildScoreEffect(engine::World& world) {
  engine::GameObject& root = CanvasRoot(world, "ScoreEffect", kSortEffects);
  auto& effect = root.AddComponent<ScoreEffect>();
  effect.pf_textnoti = &NoticePill(world, root);
  // The star pop-up rises from the result screen's star total into the band above it, short
  // of the score.
  engine::GameObject& plusStar =
      FloatingText(world, root, "pf_plusStar", {-150, 488}, {.size = 60, .color = kGold, .outline = 6});
  // Set on the template, so it must happen before copies are made. The lookup is not checked
  // because FloatingText adds the item itself. From a centre of 488, a rise of 40 ends at 448,
  // just under the score's box, which ends at 440.
  plusStar.GetComponent<ScoreEffect_item>()->rise = 40;
  effect.pf_plusStar = &plusStar;
  // The plain and the perfect text share their spot and size and differ only in colour and
  // outline.
  effect.pf_text = &FloatingText(world, root, "pf_text", {0, 420}, {.size = 60, .color = kCream, .outline = 5});
  effect.pf_textPerfect = &FloatingText(world, root, "pf_textPerfect", {0, 420}, {.size = 60, .color = kGold, .outline = 6});
}

}  // namespace screens
