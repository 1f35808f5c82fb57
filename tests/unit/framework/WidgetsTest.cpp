// The widgets (framework/widgets/) and the timers, driven frame by frame on the simulated clock (60 frames a second).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "framework/MonoObjectGame.h"
#include "framework/RealTime.h"
#include "framework/SelfDestroy.h"
#include "framework/widgets/BarFill.h"
#include "framework/widgets/ButtonAndChild.h"
#include "framework/widgets/CamaraShakeControl.h"
#include "framework/widgets/Follow.h"
#include "framework/widgets/KeepRotation.h"
#include "framework/widgets/MonsterProgressBar.h"
#include "framework/widgets/ProcessBar.h"
#include "framework/widgets/SetRendererLayer.h"
#include "framework/widgets/SmoothFollow.h"
#include "framework/widgets/TimerDestroy.h"
#include "framework/widgets/TweenAlpha2.h"
#include "framework/widgets/UI_TextIncreaseAnimation.h"
#include "tests/support/HeadlessApp.h"

namespace {

using engine::GameObject;
using testing_support::HeadlessApp;

// GoogleTest builds a new fixture for each test, so each one starts with an empty world.
class Widgets : public testing::Test {
 protected:
  GameObject& Make(const char* name, GameObject* parent = nullptr) { return app.World().CreateObject(name, parent); }
  HeadlessApp app;
};

TEST_F(Widgets, BarFillClampsGlidesAndCountsInTenths) {
  GameObject& object = Make("Bar");
  auto& sprite = Make("Sprite", &object).AddComponent<engine::SpriteRenderer>();
  sprite.size = {4, 0.5f};
  object.SetActive(false);  // Awake runs on activation, after the fields are set
  auto& bar = object.AddComponent<BarFill>();
  bar.sprite = &sprite;
  object.SetActive(true);
  // Set clamps the target ratio to 0..1 at once. The shown ratio moves only in frames, so it is
  // still 1 after these calls.
  bar.Set(1.5f, 10);
  EXPECT_EQ(bar.curRatio, 1);
  bar.Set(-0.2f, 10);
  EXPECT_EQ(bar.curRatio, 0);
  // The maximum of 10 passed to Set is displayed as 100, ten times as large, so a ratio of 0.5
  // reads 50.
  EXPECT_EQ(bar.HpText(0.5f), "50/100");
  EXPECT_EQ(bar.HpText(0.015f), "2/100");  // 1.5 rounds up
  EXPECT_EQ(bar.HpText(0.009f), "0/100");  // below 1 shows 0

  // Full at creation (the sprite's size is the full size), then gliding down to 0.25.
  bar.Set(0.25f, 10);
  app.RunFrames(1);
  EXPECT_LT(bar.ratioDisplay, 1);
  EXPECT_GT(bar.ratioDisplay, 0.25f);
  app.RunSeconds(5);
  EXPECT_FLOAT_EQ(bar.ratioDisplay, 0.25f);
  // The full width was 4, so a quarter is 1. The height is not touched.
  EXPECT_FLOAT_EQ(sprite.size.x, 1);
  EXPECT_FLOAT_EQ(sprite.size.y, 0.5f);

  // An image bar that starts empty.
  GameObject& other = Make("Other");
  auto& image = Make("Fill", &other).AddComponent<engine::UiImage>();
  other.SetActive(false);
  auto& empty = other.AddComponent<BarFill>();
  empty.img = &image;
  empty.emptyBegin = true;
  other.SetActive(true);
  // emptyBegin takes effect on activation, before any frame has run.
  EXPECT_EQ(image.fillAmount, 0);
  empty.Set(1, 1);
  app.RunSeconds(5);
  EXPECT_FLOAT_EQ(image.fillAmount, 1);
}

// Each frame adds a fifth of the remaining gap: 0 to 20, then 20 + 16 = 36, then 36 + 12.8 = 48.8,
// shown as 48 because the fraction is cut off.
TEST_F(Widgets, TextIncreaseCountsAFifthOfTheGapPerFrame) {
  GameObject& object = Make("Score");
  auto& label = object.AddComponent<engine::Label>();
  auto& counter = object.AddComponent<UI_TextIncreaseAnimation>();
  counter.txt = &label;
  counter.Set(100.9f);  // whole numbers only
  EXPECT_EQ(counter.value_cur, 100);
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    app.RunFrames(1);
    shown.push_back(label.text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"20", "36", "48"}));
  int frames = 3;
  // Fifths alone would never quite close the gap, so the counter has to snap at the end. The limit
  // of 100 frames keeps a counter that never arrives from hanging the test.
  while (counter.value_display != counter.value_cur && frames < 100) {
    const float gap = counter.value_cur - counter.value_display;
    app.RunFrames(1);
    ++frames;
    if (counter.value_display == counter.value_cur) {
      EXPECT_LE(gap * 0.8f, 1.0f);  // it snapped only within 1
    }
  }
  EXPECT_EQ(label.text, "100");

  counter.prefix = "+";
  counter.suffix = " pts";
  counter.CommasFormat = true;
  EXPECT_EQ(counter.Format(1234567), "+1.234.567 pts");
  // CommasFormat is still on, so this also shows that the time layout wins over grouping. Prefix
  // and suffix are kept in both.
  counter.timeFormat = true;
  EXPECT_EQ(counter.Format(59), "+00:59 pts");
  // Unknown means an empty label, without prefix or suffix, and a count that starts again from 0.
  counter.SetUnKnown();
  EXPECT_EQ(label.text, "");
  EXPECT_EQ(counter.value_display, 0);
}

TEST_F(Widgets, CameraShakeAddsStrengthAndTimeThenSettlesWhereItBegan) {
  GameObject& camera = Make("Camera");
  camera.GetTransform().SetLocalPosition({0, 1, -10});
  auto& shake = camera.AddComponent<CamaraShakeControl>();
  EXPECT_EQ(CamaraShakeControl::Instance.Get(), &shake);
  // Two shakes in a row add up in strength and time instead of the second replacing the first.
  shake.Shake(1);
  shake.Shake(1);
  EXPECT_NEAR(shake.richter, 0.1f, 1e-6);
  EXPECT_GE(shake.time, 1.0f);
  // Both start at the resting height of 1, so the difference measures only real movement.
  float highest = 1, lowest = 1;
  // 30 frames are half a second, which is still within the shake's time of at least one second.
  for (int i = 0; i < 30; ++i) {
    app.RunFrames(1);
    highest = std::max(highest, camera.GetTransform().LocalPosition().y);
    lowest = std::min(lowest, camera.GetTransform().LocalPosition().y);
  }
  EXPECT_GT(highest - lowest, 0.01f);  // it moved both ways
  app.RunSeconds(2);
  EXPECT_NEAR(camera.GetTransform().LocalPosition().y, 1, 1e-3);
  EXPECT_EQ(shake.targetTo, (engine::Vec3{}));

  // The Q key shakes once.
  app.App().GetInput().PushKey({.key = engine::Key::Q, .down = true});
  app.RunFrames(1);
  EXPECT_GT(shake.time, 0.4f);
}

// Three kinds of following: stuck to the target with an offset, gliding towards it, and keeping a
// rotation against the parent. Each works in the frame update, so a frame must run before its
// result shows.
TEST_F(Widgets, FollowersStickToTheirTargetAndGoAfterIt) {
  GameObject& target = Make("Target");
  GameObject& tag = Make("Tag");
  auto& follow = tag.AddComponent<Follow>();
  follow.target = &target;
  follow.offset = {0, 1, 0};
  follow.TimeDestroy = 0.5f;
  target.GetTransform().SetPosition({3, 4, 0});
  app.RunFrames(1);
  EXPECT_EQ(tag.GetTransform().Position(), (engine::Vec3{3, 5, 0}));
  // Losing the target starts the countdown of TimeDestroy: after 0.4 s the tag is still there, and
  // after 0.6 s the 0.5 s are over.
  app.World().Destroy(target);
  app.RunSeconds(0.4);
  EXPECT_NE(app.World().Find("Tag"), nullptr);
  app.RunSeconds(0.2);
  EXPECT_EQ(app.World().Find("Tag"), nullptr);

  // Smooth: it closes in without overshooting and can jump there.
  GameObject& ball = Make("Ball");
  ball.GetTransform().SetPosition({10, 2, 0});
  GameObject& cam = Make("Cam");
  auto& smooth = cam.AddComponent<SmoothFollow>();
  smooth.target = &ball;
  smooth.cameraOffset = {0, 0, -10};
  // The ball is at height 2, but with KeepY the camera stays at its own height of 0 and follows
  // only in x and z.
  smooth.KeepY = true;
  app.RunFrames(1);
  const float first = cam.GetTransform().Position().x;
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 10);
  app.RunSeconds(3);
  EXPECT_NEAR(cam.GetTransform().Position().x, 10, 1e-3);
  EXPECT_NEAR(cam.GetTransform().Position().z, -10, 1e-3);
  EXPECT_EQ(cam.GetTransform().Position().y, 0);  // its own height
  ball.GetTransform().SetPosition({-5, 0, 0});
  // Jumps at once, with no frame in between.
  smooth.SetPosToTarget();
  EXPECT_EQ(cam.GetTransform().Position().x, -5);

  // Kept upright under a turning parent.
  GameObject& wheel = Make("Wheel");
  GameObject& rider = Make("Rider", &wheel);
  rider.AddComponent<KeepRotation>();
  wheel.GetTransform().SetRotation(45);
  app.RunFrames(1);
  // Rotation() is the world rotation: the rider turns against its parent's 45 degrees to stay at
  // 0.
  EXPECT_NEAR(rider.GetTransform().Rotation(), 0, 1e-4);
}

// Puff's 2 s start in the first frame and Later's 1 s at DestroyIn. The paused 3 s count for
// neither. After 1.1 s more Later is gone while Puff has used about 1.12 s, and the last second
// takes Puff past 2.
TEST_F(Widgets, SelfDestroyTimersRunOnGameTime) {
  GameObject& puff = Make("Puff");
  puff.AddComponent<SelfDestroy>();  // 2 s
  GameObject& now = Make("Now");
  // Inactive while lifeTime is set, because the timer starts on activation and would otherwise use
  // the default.
  now.SetActive(false);
  now.AddComponent<SelfDestroy>().lifeTime = 0;
  now.SetActive(true);
  GameObject& later = Make("Later");
  auto& timer = later.AddComponent<TimerDestroy>();
  app.RunFrames(1);
  EXPECT_EQ(app.World().Find("Now"), nullptr);
  // A TimerDestroy does nothing until DestroyIn is called, so it has survived the frame.
  EXPECT_TRUE(timer.IsActiveAndEnabled());
  timer.DestroyIn(1);
  EXPECT_TRUE(timer.IsInvoking("destroy"));
  engine::Time::SetTimeScale(0);
  app.RunSeconds(3);  // paused: nothing goes
  EXPECT_NE(app.World().Find("Puff"), nullptr);
  EXPECT_NE(app.World().Find("Later"), nullptr);
  engine::Time::SetTimeScale(1);
  app.RunSeconds(1.1);
  EXPECT_EQ(app.World().Find("Later"), nullptr);
  EXPECT_NE(app.World().Find("Puff"), nullptr);
  app.RunSeconds(1);
  EXPECT_EQ(app.World().Find("Puff"), nullptr);
}

// Six frames of 1/60 s make 0.1 s of real time, although the time scale of 0 holds the game's own
// delta at 0.
TEST_F(Widgets, RealTimeKeepsRunningWhilePaused) {
  engine::Time::SetTimeScale(0);
  const float before = RealTime::time();
  app.RunFrames(6);
  EXPECT_NEAR(RealTime::time() - before, 0.1f, 1e-4);
  EXPECT_NEAR(RealTime::deltaTime(), 1.0f / 60, 1e-5);
  EXPECT_EQ(engine::Time::deltaTime(), 0);
}

// The child's colour is multiplied by the button's state colour instead of being replaced, so an
// orange price stays a dimmed orange. Enabling the button again gives back the exact original, so
// the tint does not build up over repeated changes.
TEST_F(Widgets, ButtonAndChildTintsTheButtonsChildrenWithIt) {
  GameObject& object = Make("Buy");
  auto& picture = object.AddComponent<engine::UiImage>();
  auto& button = object.AddComponent<engine::Button>();
  auto& price = Make("Price", &object).AddComponent<engine::Label>();
  price.color = {1, 0.5f, 0, 1};
  auto& link = object.AddComponent<ButtonAndChild>();
  link.btn = &button;
  app.RunFrames(1);
  button.SetInteractable(false);
  app.RunFrames(1);
  EXPECT_EQ(price.color, (engine::Color{1, 0.5f, 0, 1} * button.disabledColor));
  EXPECT_EQ(picture.color, (engine::Color{1, 1, 1, 1}));  // the button's own picture has its own look
  button.SetInteractable(true);
  app.RunFrames(1);
  EXPECT_EQ(price.color, (engine::Color{1, 0.5f, 0, 1}));
}

// Begin takes the duration first and the target alpha second. A duration of 0 applies the alpha
// inside the call, with no frame needed.
TEST_F(Widgets, TweenAlpha2FadesWidgetsAndSpritesBelowButNotLeFade) {
  GameObject& panel = Make("Panel");
  auto& back = panel.AddComponent<engine::UiImage>();
  auto& title = Make("Title", &panel).AddComponent<engine::Label>();
  // The name is what exempts this object from the fade.
  auto& keep = Make("LeFade", &panel).AddComponent<engine::UiImage>();
  GameObject& hidden = Make("Hidden", &panel);
  auto& icon = hidden.AddComponent<engine::SpriteRenderer>();
  hidden.SetActive(false);
  TweenAlpha2::Begin(panel, 0, 0.25f);
  EXPECT_FLOAT_EQ(back.color.a, 0.25f);
  EXPECT_FLOAT_EQ(title.color.a, 0.25f);
  EXPECT_FLOAT_EQ(icon.color.a, 0.25f);  // inactive ones too
  EXPECT_FLOAT_EQ(keep.color.a, 1);
  auto& fade = TweenAlpha2::Begin(panel, 1, 1);
  // A new fade starts from the current alpha, not from 0 or 1. Half-way through its second it is
  // at (0.25 + 1) / 2 = 0.625.
  EXPECT_FLOAT_EQ(fade.from, 0.25f);
  app.RunSeconds(0.5);
  EXPECT_NEAR(title.color.a, 0.625f, 0.02f);
  app.RunSeconds(0.6);
  EXPECT_FLOAT_EQ(title.color.a, 1);

  // On a sprite: the sprites below only.
  GameObject& ship = Make("Ship");
  auto& hull = ship.AddComponent<engine::SpriteRenderer>();
  auto& flag = Make("Flag", &ship).AddComponent<engine::SpriteRenderer>();
  TweenAlpha2::Begin(ship, 0, 0.5f);
  EXPECT_FLOAT_EQ(hull.color.a, 0.5f);
  EXPECT_FLOAT_EQ(flag.color.a, 0.5f);
}

// One bar changes the width of a rect and the other the scale of a sprite. Both take their full
// size when they are activated, so their objects stay inactive until the fields are set.
TEST_F(Widgets, ProgressBarsTweenTheirFill) {
  GameObject& ui = Make("Bar");
  auto& rect = engine::RectTransform::Of(ui);
  rect.Pin({0, 0}, {300, 20});
  auto& fill = ui.AddComponent<engine::UiImage>();
  auto& full = Make("Full", &ui).AddComponent<engine::UiImage>();
  GameObject& holder = Make("Holder");
  holder.SetActive(false);
  auto& monster = holder.AddComponent<MonsterProgressBar>();
  monster.bar = &fill;
  monster.barfull = &full;
  holder.SetActive(true);
  EXPECT_EQ(MonsterProgressBar::instance.Get(), &monster);
  EXPECT_EQ(monster.beginsize, (engine::Vec2{300, 20}));
  monster.Set(0.5f);
  app.RunSeconds(0.25);
  // From 300 to 150, the middle is 225.
  EXPECT_NEAR(rect.Size().x, 225, 1);  // half-way through the cubic in-out: half-way there
  app.RunSeconds(0.3);
  EXPECT_NEAR(rect.Size().x, 150, 1e-3);
  monster.Set(-1);  // clamped to 0.001, from where it is
  app.RunSeconds(0.6);
  // The smallest ratio is 0.001, so the width ends at 300 * 0.001 = 0.3 and not at zero.
  EXPECT_NEAR(rect.Size().x, 0.3f, 1e-3);
  EXPECT_TRUE(full.Enabled());

  GameObject& world = Make("WorldBar");
  auto& back = Make("Back", &world).AddComponent<engine::SpriteRenderer>();
  auto& front = Make("Front", &world).AddComponent<engine::SpriteRenderer>();
  front.GetTransform().SetLocalScale({2, 1, 1});
  world.SetActive(false);
  auto& process = world.AddComponent<ProcessBar>();
  process.bar = &back;
  process.barFull = &front;
  world.SetActive(true);
  process.set(0.25f);
  app.RunSeconds(0.3);
  // The ratio scales the size found at the start: 2 * 0.25 = 0.5.
  EXPECT_FLOAT_EQ(front.GetTransform().LocalScale().x, 0.5f);
  EXPECT_FLOAT_EQ(process.curRatio, 0.25f);
  process.SetOrder(7);
  EXPECT_EQ(back.sortingOrder, 7);
  // The filled part gets one order more than the back, so it is drawn over it.
  EXPECT_EQ(front.sortingOrder, 8);
}

// The court has no renderer of its own: the layer, its name and the order are passed down to the
// sprites below it.
TEST_F(Widgets, SetRendererLayerAndTheCachedRectTransform) {
  GameObject& court = Make("Court");
  auto& net = Make("Net", &court).AddComponent<engine::SpriteRenderer>();
  auto& layer = court.AddComponent<SetRendererLayer>();
  layer.LayerName = "Front";
  layer.layer = 3;
  layer.order = 12;
  app.RunFrames(1);
  EXPECT_EQ(net.sortingLayer, 3);
  EXPECT_EQ(net.sortingOrder, 12);
  EXPECT_EQ(net.sortingLayerName, "Front");

  struct Thing : MonoObjectGame {};
  auto& thing = court.AddComponent<Thing>();
  // A plain object has no RectTransform. As with the other cached components, the null is not
  // kept, so the one added next is found.
  EXPECT_EQ(thing.cache_recttransform(), nullptr);
  auto& rect = court.AddComponent<engine::RectTransform>();
  EXPECT_EQ(thing.cache_recttransform(), &rect);
}

}  // namespace
