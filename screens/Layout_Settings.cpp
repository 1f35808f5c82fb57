/*
 * Builds two popups, the settings list and the audio calibration, on the same dimmed panel with a
 * ribbon title. Each builder makes a canvas root, adds the screen component to it, hangs the panel
 * below, hands the component references to the parts it changes, and hides the panel last, so both
 * start closed. The setting rows come from SettingsSwitches() and stack downwards, with the audio
 * offset row after them. Button presses reach the screens through Refs, while a switch calls its
 * own setter directly.
 */
#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "screens/ScreenLayouts.h"
#include "screens/UI_Calibration.h"
#include "screens/UI_Settings.h"
#include "screens/UiKit.h"

namespace screens {

using namespace kit;

namespace {

constexpr engine::Vec2 kPanelSize{660, 1100};
constexpr const char* kMinus = "\u2212";
constexpr float kRowWidth = 580;
constexpr float kSwitchRowHeight = 100;
constexpr float kOffsetRowHeight = 230;
constexpr float kRowsTop = 140;
// The list starts at 140 and so ends at 930 at most; the DONE button's top edge is at 1100 - 95 -
// 55 = 950, which leaves 20 units between them.
constexpr float kRowsMaxHeight = 790;

const TextStyle kCaption{.size = 36, .color = kInk, .outline = 0, .align = engine::TextAlign::Left};
const TextStyle kHint{.size = 26, .color = kMuted, .outline = 0, .align = engine::TextAlign::Left, .font = "regular"};

// The cream panel with its ribbon, over a dimmed screen.
engine::GameObject& Panel(engine::World& world, engine::GameObject& root, const std::string& title) {
  auto& container = Fill(world, "Panel", root);
  Picture(container, "", kDim);  // keeps the pointer off the screens below
  auto& dialog = Node(world, "Dialog", container, {0.5f, 0.5f}, kPanelSize, {0, 10});
  Picture(dialog, "art/ui/dialog_tall.svg");
  auto& ribbon = Node(world, "Ribbon", dialog, {0.5f, 0}, {520, 130}, {0, 0});
  Picture(ribbon, "art/ui/ribbon.svg");
  Text(Node(world, "Title", ribbon, {0.5f, 0.5f}, {440, 80}, {0, -10}), title, {.size = 54});
  return dialog;
}

// A round dark button with a sign on it.
void SignButton(engine::World& world, engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                const std::string& sign, std::function<void()> action) {
  auto& button = Node(world, name, parent, {0.5f, 0}, {100, 100}, at);
  MakeButton(button, "art/ui/round_dark.svg", std::move(action));
  Text(Node(world, "Sign", button, {0.5f, 0.5f}, {80, 80}, {0, -6}), sign, {.size = 64, .outline = 4});
}

// A row's top edge at `top` of the list, `height` tall, with a rule under it.
engine::GameObject& Row(engine::World& world, engine::GameObject& list, const std::string& name, float top,
                        float height) {
  auto& row = Node(world, name, list, {0.5f, 0}, {kRowWidth, height}, {0, top + height / 2});
  // Centred on the row's bottom edge, so half of its 6 units hang over what comes next.
  Picture(Node(world, "Rule", row, {0.5f, 1}, {kRowWidth - 20, 6}, {0, 0}), "art/ui/rule.svg").raycastTarget = false;
  return row;
}

// The off picture is the base and takes the presses; the on picture lies over it as the check
// graphic, with its raycast off so that it doesn't catch them instead.
engine::Toggle& Switch(engine::World& world, engine::GameObject& row) {
  auto& object = Node(world, "Switch", row, {1, 0.5f}, {150, 80}, {-80, 0});
  auto& off = Picture(object, "art/ui/switch_off.svg");
  auto& toggle = object.AddComponent<engine::Toggle>();
  // BuildSettings plays the click itself, after the setting has changed; left on, this would add a
  // second one.
  toggle.playClickSound = false;
  toggle.targetGraphic = &off;
  auto& on = Picture(Fill(world, "On", object), "art/ui/switch_on.svg");
  on.raycastTarget = false;
  toggle.checkGraphic = &on;
  return toggle;
}

// The controls share one line: minus spans -280 to -180 from the row's centre, plus -50 to 50 with
// the value between them, and the calibrate button 57 to 287, just inside the half width of 290.
// Widening one means moving the others.
void OffsetRow(engine::World& world, engine::GameObject& list, UI_Settings& settings, float top) {
  auto& row = Row(world, list, "AudioOffset", top, kOffsetRowHeight);
  Text(Node(world, "Caption", row, {0, 0}, {360, 70}, {190, 48}), "Audio offset", kCaption);
  Text(Node(world, "Hint", row, {0, 0}, {560, 40}, {290, 96}), "How late you hear the music", kHint);
  // Copied into the three lambdas; each asks it for the screen at the press and does nothing on
  // null.
  const engine::Ref<UI_Settings> ref(&settings);
  SignButton(world, row, "Minus", {-230, 170}, kMinus, [ref] {
    if (UI_Settings* s = ref.Get()) s->OnClick_Minus();
  });
  settings.txt_offset = &Text(Node(world, "Value", row, {0.5f, 0}, {150, 80}, {-115, 166}), "0 ms",
                              {.size = 40, .color = kInk, .outline = 0});
  SignButton(world, row, "Plus", {0, 170}, "+", [ref] {
    if (UI_Settings* s = ref.Get()) s->OnClick_Plus();
  });
  auto& calibrate = Node(world, "Calibrate", row, {0.5f, 0}, {230, 96}, {172, 170});
  PillButton(world, calibrate, "art/ui/btn_blue.svg", "", "CALIBRATE", [ref] {
    if (UI_Settings* s = ref.Get()) s->OnClick_Calibrate();
  }, 34);
}

}  // namespace

UI_Settings& BuildSettings(engine::World& world) {
  engine::GameObject& root = CanvasRoot(world, "UI_Settings", kSortSettings);
  auto& settings = root.AddComponent<UI_Settings>();
  engine::GameObject& dialog = Panel(world, root, "SETTINGS");
  // Panel() returns the dialog, but its parent also holds the dimming picture, so hiding the
  // parent takes both away. The UI_Settings component sits on the root above and is not switched
  // off with them.
  settings.container = dialog.Parent();

  const std::vector<SettingsSwitch> switches = SettingsSwitches();
  // Five switches give 5 * 100 + 230 = 730, which fits; six give 830, so the view is cut to 790
  // and the list scrolls.
  const float height = static_cast<float>(switches.size()) * kSwitchRowHeight + kOffsetRowHeight;
  const float viewHeight = std::min(height, kRowsMaxHeight);
  auto& area = Node(world, "Rows", dialog, {0.5f, 0}, {kRowWidth, viewHeight}, {0, kRowsTop + viewHeight / 2});
  auto& content = Node(world, "Content", area, {0.5f, 0}, {kRowWidth, height});
  auto& rect = engine::RectTransform::Of(content);
  // With the pivot on its top edge the content hangs from the top of the area, however tall it is;
  // a centred pivot would push its upper half out of view.
  rect.pivot = {0.5f, 0};
  rect.anchoredPosition = {};
  if (height > viewHeight) {
    // More rows than the panel holds: they scroll.
    Picture(area, "", engine::Color{0, 0, 0, 0});
    area.AddComponent<engine::ScrollView>().content = &rect;
  }
  engine::GameObject* list = &content;
  float top = 0;
  for (const SettingsSwitch& entry : switches) {
    auto& row = Row(world, *list, entry.name, top, kSwitchRowHeight);
    Text(Node(world, "Caption", row, {0, 0.5f}, {400, 80}, {210, 0}), entry.caption, kCaption);
    engine::Toggle& toggle = Switch(world, row);
    // The setter is copied into the listener, because `switches` is gone when this function
    // returns.
    toggle.onValueChanged.push_back([set = entry.setOn](bool on) {
      if (set) set(on);
      SoundManager::Play_btn_click();  // after the switch: turning sound on is heard
    });
    settings.rows.push_back({entry, &toggle});
    top += kSwitchRowHeight;
  }
  // `top` is now the number of switches times 100, the place that the height above reserved for
  // this row.
  OffsetRow(world, *list, settings, top);

  auto& done = Node(world, "Done", dialog, {0.5f, 1}, {360, 110}, {0, -95});
  PillButton(world, done, "art/ui/btn_green.svg", "", "DONE", [ref = engine::Ref<UI_Settings>(&settings)] {
    if (UI_Settings* s = ref.Get()) s->OnClick_Done();
  }, 44);
  settings.container->SetActive(false);
  return settings;
}

UI_Calibration& BuildCalibration(engine::World& world) {
  engine::GameObject& root = CanvasRoot(world, "UI_Calibration", kSortCalibration);
  auto& calibration = root.AddComponent<UI_Calibration>();
  engine::GameObject& dialog = Panel(world, root, "CALIBRATE");
  calibration.container = dialog.Parent();
  const engine::Ref<UI_Calibration> ref(&calibration);

  auto& help = Node(world, "Help", dialog, {0.5f, 0}, {560, 90}, {0, 190});
  Text(help, "Press SPACE, any key or click on every click you hear",
       {.size = 30, .color = kInk, .outline = 0, .font = "regular"}).wrap = true;
  calibration.txt_status = &Text(Node(world, "Status", dialog, {0.5f, 0}, {560, 60}, {0, 270}), "",
                                 {.size = 40, .color = kInk, .outline = 0});

  // The court: a ball that lands on the floor line on every click.
  constexpr engine::Vec2 kCourt{560, 380};
  // 310 is the court's top edge; adding half its height gives the centre that Node takes, 500.
  auto& court = Node(world, "Court", dialog, {0.5f, 0}, kCourt, {0, 310 + kCourt.y / 2});
  Picture(court, "art/ui/stage.svg").raycastTarget = false;
  constexpr float kFloor = 318;  // the stage's floor line
  constexpr float kBall = 96;
  // The ball's centre when it touches the floor: 318 - 48 = 270. Raised by the bounce height of
  // 318 - 96 - 40 = 182 the centre is at 88, which keeps the ball's top edge 40 units below the
  // court's.
  calibration.floorY = kFloor - kBall / 2;
  calibration.bounceHeight = kFloor - kBall - 40;
  auto& ball = Node(world, "Ball", court, {0.5f, 0}, {kBall, kBall}, {0, calibration.floorY});
  Picture(ball, "art/balls/ball_00.svg", kWhite, true).raycastTarget = false;
  calibration.ball = &engine::RectTransform::Of(ball);

  // A dot per counted click: lit when tapped.
  auto& dots = Node(world, "Dots", dialog, {0.5f, 0}, {560, 40}, {0, 730});
  constexpr float kDotStep = 33;
  for (int i = 0; i < UI_Calibration::kBeats; ++i) {
    // Centres the row on x = 0: eight dots would run from -115.5 to 115.5. Up to 17 dots stay
    // within the 560 units of the parent, as 16 * 33 + 26 = 554.
    const float x = (static_cast<float>(i) - (UI_Calibration::kBeats - 1) / 2.0f) * kDotStep;
    auto& dot = Node(world, engine::Concat("Dot", i), dots, {0.5f, 0.5f}, {26, 26}, {x, 0});
    calibration.dots.emplace_back(&Picture(dot, "art/ui/dot.svg"));
    calibration.dots.back()->raycastTarget = false;
  }

  SignButton(world, dialog, "Minus", {-210, 800}, kMinus, [ref] {
    if (UI_Calibration* c = ref.Get()) c->OnClick_Minus();
  });
  calibration.txt_offset = &Text(Node(world, "Offset", dialog, {0.5f, 0}, {280, 100}, {0, 800}), "0 ms",
                                 {.size = 64, .color = kInk, .outline = 0});
  SignButton(world, dialog, "Plus", {210, 800}, "+", [ref] {
    if (UI_Calibration* c = ref.Get()) c->OnClick_Plus();
  });
  auto& again = Node(world, "Again", dialog, {0.5f, 1}, {270, 110}, {-145, -95});
  PillButton(world, again, "art/ui/btn_orange.svg", "art/ui/icon_retry.svg", "AGAIN", [ref] {
    if (UI_Calibration* c = ref.Get()) c->OnClick_Again();
  }, 40);
  auto& done = Node(world, "Done", dialog, {0.5f, 1}, {270, 110}, {145, -95});
  PillButton(world, done, "art/ui/btn_green.svg", "", "DONE", [ref] {
    if (UI_Calibration* c = ref.Get()) c->OnClick_Done();
  }, 40);
  calibration.container->SetActive(false);
  return calibration;
}

}  // namespace screens
