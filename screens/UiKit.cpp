/*
 * Builds the screens' UI objects in code. Node and Fill create a placed child; Picture, Text,
 * MakeButton, Fade and Pop each add a configured component to an object; the larger helpers
 * combine these into buttons, a loading animation and an unlock effect. The functions keep no
 * state and return references to what they made, so callers can adjust it further.
 */
#include "screens/UiKit.h"

#include "screens/LoadingBounce.h"
#include "screens/NoticeSpot.h"
#include "screens/UnlockFlash.h"

namespace screens::kit {

engine::GameObject& Node(engine::World& world, const std::string& name, engine::GameObject& parent,
                         engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset) {
  engine::GameObject& object = world.CreateObject(name, &parent);
  engine::RectTransform::Of(object).Pin(anchor, size, offset);
  return object;
}

engine::GameObject& Fill(engine::World& world, const std::string& name, engine::GameObject& parent) {
  engine::GameObject& object = world.CreateObject(name, &parent);
  engine::RectTransform::Of(object).Stretch();
  return object;
}

engine::UiImage& Picture(engine::GameObject& object, const std::string& sprite, engine::Color color, bool preserveAspect) {
  auto& image = object.AddComponent<engine::UiImage>();
  image.sprite = sprite;
  image.color = color;
  image.preserveAspect = preserveAspect;
  return image;
}

engine::Label& Text(engine::GameObject& object, const std::string& text, const TextStyle& style) {
  auto& label = object.AddComponent<engine::Label>();
  label.text = text;
  label.font = style.font;
  label.fontSize = style.size;
  label.color = style.color;
  label.outlineWidth = style.outline;
  label.outlineColor = style.outlineColor;
  label.alignment = style.align;
  // A text too long for its box may shrink, but not below half the requested size: a style size of
  // 40 stops at 20.
  label.bestFit = true;
  label.minFontSize = style.size * 0.5f;
  return label;
}

engine::Button& MakeButton(engine::GameObject& object, const std::string& sprite, std::function<void()> action) {
  // A graphic already on the object is kept, and sprite is then ignored.
  if (!object.GetComponent<engine::Graphic>()) Picture(object, sprite);
  auto& button = object.AddComponent<engine::Button>();
  // Click handlers such as UI_Settings::OnClick_Done play the sound themselves; the button's own
  // would double it.
  button.playClickSound = false;
  if (action) button.AddListener(std::move(action));
  return button;
}

engine::Label& PillButton(engine::World& world, engine::GameObject& object, const std::string& sprite,
                          const std::string& icon, const std::string& caption, std::function<void()> action,
                          float captionSize) {
  MakeButton(object, sprite, std::move(action));
  // The layout is computed once from the current size, so the object must have its final size
  // before this call.
  const engine::Vec2 size = engine::RectTransform::Of(object).Size();
  float textLeft = 18;
  if (!icon.empty()) {
    const float side = size.y * 0.62f;
    // The offset places the icon's centre. For a height of 100 the side is 62 and the centre lies
    // at 22 + 31 = 53, so the icon spans 22 to 84.
    auto& iconObject = Node(world, "Icon", object, {0, 0.5f}, {side, side}, {size.y * 0.22f + side / 2, -3});
    Picture(iconObject, icon, kWhite, true).raycastTarget = false;
    textLeft = size.y * 0.22f + side;
  }
  // The caption fills the space between textLeft and a right margin of 18. For a 300 by 100 button
  // with an icon it is 300 - 84 - 18 = 198 wide and centred at 183; without an icon it is 264 wide
  // and centred at 150.
  auto& captionObject = Node(world, "Caption", object, {0, 0.5f}, {size.x - textLeft - 18, size.y * 0.8f},
                             {textLeft + (size.x - textLeft - 18) / 2, -4});
  return Text(captionObject, caption, {.size = captionSize});
}

void NoticeBand(engine::World& world, engine::GameObject& parent, float y, float width) {
  Node(world, "NoticeSpot", parent, {0.5f, 0}, {width, 84}, {0, y}).AddComponent<NoticeSpot>();
}

LoadingBounce& BouncingBall(engine::World& world, engine::GameObject& parent, engine::Vec2 at, float side) {
  auto& stage = Node(world, "Bounce", parent, {0.5f, 0}, {side * 2, side * 2}, at);
  // The shadow's centre lies half a side below the stage's centre, at the height where the resting
  // ball's bottom edge is.
  auto& shadow = Node(world, "Shadow", stage, {0.5f, 0.5f}, {side * 0.9f, side * 0.22f}, {0, side / 2});
  Picture(shadow, "", engine::Color{0, 0, 0, 0.3f}).cornerRadius = side * 0.11f;
  auto& ball = Node(world, "Ball", stage, {0.5f, 0.5f}, {side, side}, {0, 0});
  Picture(ball, "art/balls/ball_00.svg", kWhite, true);
  engine::RectTransform::Of(ball).pivot = {0.5f, 1};  // squashes onto the ground
  // Moving the pivot to the bottom edge would shift the ball up by half its side; this offset puts
  // it back where it was pinned.
  engine::RectTransform::Of(ball).anchoredPosition = {0, side / 2};
  // Runs after both pictures exist, so the whole decoration lets presses through to what lies
  // beneath it.
  for (engine::Graphic* graphic : stage.GetComponentsInChildren<engine::Graphic>(true)) graphic->raycastTarget = false;
  auto& bounce = stage.AddComponent<LoadingBounce>();
  bounce.ball = &engine::RectTransform::Of(ball);
  bounce.height = side * 0.9f;
  return bounce;
}

UnlockFlash& UnlockBurst(engine::World& world, engine::GameObject& parent, float side, engine::Vec2 offset) {
  auto& burst = Node(world, "UnlockFlash", parent, {0.5f, 0.5f}, {side, side}, offset);
  Picture(burst, "art/ui/unlock_burst.svg", kWhite, true).raycastTarget = false;
  auto& flash = burst.AddComponent<UnlockFlash>();
  // The growth takes 0.45 s and the fade 0.6 s, so the burst reaches full size shortly before it
  // vanishes.
  flash.pop = &Pop(burst, 0.4f, 0.45);
  // Replaces the end scale of 1 that Pop sets, so the burst grows from 0.4 past its own size to
  // 1.3.
  flash.pop->to = {1.3f, 1.3f, 1};
  flash.fade = &Fade(burst, 1, 0, 0.6, engine::Ease::QuadOut);
  flash.fade->SetFraction(1);  // unseen until played
  return flash;
}

engine::AlphaTween& Fade(engine::GameObject& object, float from, float to, double duration, engine::Ease ease) {
  auto& tween = object.AddComponent<engine::AlphaTween>();
  tween.from = from;
  tween.to = to;
  tween.duration = duration;
  tween.ease = ease;
  return tween;
}

// Scales x and y evenly from the given factor up to normal size and leaves z at 1. Callers wanting
// another end size change the returned tween's to, as UnlockBurst does.
engine::ScaleTween& Pop(engine::GameObject& object, float from, double duration) {
  auto& tween = object.AddComponent<engine::ScaleTween>();
  tween.from = {from, from, 1};
  tween.to = engine::Vec3::One();
  tween.duration = duration;
  tween.ease = engine::Ease::QuartOut;
  return tween;
}

}  // namespace screens::kit
