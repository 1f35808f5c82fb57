/*
 * Drives the game by queueing input events on a HeadlessApp and running frames so that the game
 * reads them, then looks at the scene tree to see what came of it. Launch builds the app that
 * nearly everything else here works on, while StoreReturningPlayer writes the data folder and so
 * belongs before it. Waiting goes through RunUntil, which the state and loading waits are built
 * on. Click finds its target with At and fails the test if the press would land elsewhere.
 */
#include "tests/integration/screens/PlayerWalk.h"

#include <thread>

#include "app/SceneIndex.h"
#include "audio/SoundManager.h"
#include "engine/core/App.h"
#include "engine/net/Reachability.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTree.h"
#include "engine/window/Window.h"
#include "game/GameData.h"
#include "game/TagDefine.h"
#include "platform/NotificationService.h"
#include "screens/FadeScreen.h"

namespace {

}  // namespace

PlayerWalk::PlayerWalk() {
  // Offline: no remote song-lock check and no ads (every video fails, every interstitial
  // is skipped); the content folder is a file:// address, which needs no network.
  engine::Reachability::SetOverride(false);
}

PlayerWalk::~PlayerWalk() {
  // The app goes first, so the game is still offline while it shuts down; the member itself would
  // only be destroyed after this body, with the override already lifted.
  app.reset();
  engine::Reachability::SetOverride(std::nullopt);
}

void PlayerWalk::Launch(bool window) {
  window_ = nullptr;
  // Assigning a new app would build it before freeing the old one, leaving two alive on one data
  // folder.
  app.reset();
  engine::AppSettings settings;
  settings.dataDir = data.Path();
  app = std::make_unique<testing_support::HeadlessApp>(settings);
  if (window) {
    window_ = &app->App().AddSubsystem<engine::Window>(
        app->App(), engine::WindowSettings{.width = 150, .height = 267, .offscreen = true});
  }
  GameData::SetContentBaseUrl(std::string("file://") + NETSWISH_CONTENT_SERVER_DIR);
  // The start scene is loaded by its index, so the scenes have to be registered first.
  app::RegisterScenes(app->App());
  app->App().Scenes().LoadSceneNow(app::kStartScene);
}

void PlayerWalk::StoreReturningPlayer(const UserData& record) {
  engine::SettingsStore store(data / "settings.db");
  store.SetString(TagDefine::saveData, record.ToJson());
  store.SetInt("FirstPlay", 1);
  store.Save();
}

UserData PlayerWalk::StoredRecord() {
  // Saves are committed on the store's disk thread: what the disk holds once they are in.
  engine::SettingsStore::Instance().WaitForBackground();
  engine::SettingsStore store(data / "settings.db");
  UserData::ReadResult read = UserData::FromJson(store.GetString(TagDefine::saveData));
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value: an
  // unreadable record fails the test and a default one is returned.
  EXPECT_TRUE(read.record.has_value()) << read.error;
  return read.record.value_or(UserData{});
}

bool PlayerWalk::RunUntil(const std::function<bool()>& done, double seconds, std::chrono::microseconds pace) {
  // Unscaled time keeps running while the game is paused at time scale 0, so a wait during a pause
  // still ends.
  const double end = app->App().GetClock().UnscaledTime() + seconds;
  while (!done() && app->App().GetClock().UnscaledTime() < end) {
    app->RunFrames(1);
    if (pace.count() > 0) std::this_thread::sleep_for(pace);
  }
  // Asked once more, so a condition that comes true on the very last frame counts.
  return done();
}

bool PlayerWalk::RunUntilState(State state, double seconds) {
  return RunUntil([&] { return InState(state); }, seconds);
}

bool PlayerWalk::RunUntilLoaded() {
  // Ends at once if the state is not LoadToPlay, leaving just the 5 seconds for the tutorial; call
  // it when loading has begun.
  return RunUntil([&] { return !InState(State::LoadToPlay); }, 60, std::chrono::milliseconds(1)) &&
         RunUntilState(State::Tutorial, 5);
}

void PlayerWalk::RunSeconds(double seconds) { app->RunSeconds(seconds); }

engine::GameObject* PlayerWalk::At(std::string_view path) const {
  // "Canvas_End/Content/Home" splits into the root "Canvas_End" and the child path "Content/Home".
  const size_t slash = path.find('/');
  engine::GameObject* root = app->World().Find(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  engine::GameObject* object = root->FindChild(path.substr(slash + 1));
  return object && object->ActiveInHierarchy() ? object : nullptr;
}

// A failed ASSERT leaves only this function; the calling test carries on.
void PlayerWalk::Click(std::string_view path) {
  engine::GameObject* object = At(path);
  ASSERT_NE(object, nullptr) << path << " is not shown";
  std::optional<engine::Vec2> point = engine::VisiblePoint(*object);
  // Out of its list's view: scroll towards it, as a player would.
  engine::ScrollView* list = nullptr;
  // The nearest ancestor that scrolls; with none, the loop below is skipped.
  for (engine::GameObject* o = object->Parent(); o && !list; o = o->Parent()) list = o->GetComponent<engine::ScrollView>();
  for (int notch = 0; notch < 200 && !point && list; ++notch) {
    const engine::CanvasRect view = list->ViewportRect();
    const engine::CanvasRect target = engine::RectTransform::FrameOf(*object).CanvasRectangle();
    // Measured anew at each notch, as the list has moved: a target at y 900 in a view at y 200
    // gets -1.
    const float direction = target.y > view.y ? -1.0f : 1.0f;
    app->App().GetInput().PushWheel({.position = {view.x + view.width / 2, view.y + view.height / 2},
                                     .delta = {0, direction}});
    app->RunFrames(1);
    point = engine::VisiblePoint(*object);
  }
  ASSERT_TRUE(point.has_value()) << path << " is out of view";
  engine::Graphic* hit = engine::UiInput::Of(app->App()).Raycast(*point);
  ASSERT_NE(hit, nullptr) << "nothing to press at " << path;
  engine::GameObject& top = hit->GetGameObject();
  // The hit may be a child of the target, such as a button's label.
  ASSERT_TRUE(&top == object || top.IsChildOf(*object))
      << path << " lies under " << top.Name() << (top.Parent() ? " of " + top.Parent()->Name() : "");
  app->App().GetInput().PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 1, .position = *point});
  app->RunFrames(1);
  app->App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = *point});
  app->RunFrames(1);
}

void PlayerWalk::Press(float x) {
  app->App().GetInput().PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 2, .position = {x, 900}});
  app->RunFrames(1);
}

void PlayerWalk::Release(float x) {
  app->App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 2, .position = {x, 900}});
  app->RunFrames(1);
}

// Leaves the finger down, so the caller has to Release. From 250 to 450 the third of the six moves
// is at 350.
void PlayerWalk::Slide(float fromX, float toX) {
  Press(fromX);
  constexpr int kSteps = 6;
  for (int i = 1; i <= kSteps; ++i) {
    const float x = fromX + (toX - fromX) * static_cast<float>(i) / kSteps;
    app->App().GetInput().PushPointer({.phase = engine::PointerPhase::Move, .pointerId = 2, .position = {x, 900}});
    app->RunFrames(1);
  }
}

bool PlayerWalk::CoverShown() const {
  const FadeScreen* fade = FadeScreen::Instance();
  // No fade screen or no tween yet counts as uncovered.
  return fade && fade->twA && fade->twA->Value() > 0;
}

int PlayerWalk::Notices(const std::string& text) const {
  engine::GameObject* layer = app->World().Find("ScoreEffect");
  if (!layer) return 0;
  int n = 0;
  for (size_t i = 0; i < layer->ChildCount(); ++i) {
    engine::GameObject& child = layer->Child(i);
    // Inactive children may stay in the layer but are not on screen.
    if (!child.ActiveSelf()) continue;
    if (auto* label = child.GetComponentInChildren<engine::Label>(); label && label->text == text) ++n;
  }
  return n;
}
