// The whole game without a pointer. By keys only: the first launch into the first song, a
// lost run, its result, home, a song bought from the list and a look round the ball shop.
// By a game pad only: a song picked with the d-pad and A, paused and resumed with Start,
// and an end to the countdown. Every step is a key or a pad button; the focus is read back
// from the UI to find the way, never set.
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTree.h"
#include "game/GameData.h"
#include "tests/integration/screens/PlayerWalk.h"

namespace {

using engine::Key;
using engine::PadButton;

class KeyboardWalk : public PlayerWalk {
 protected:
  void Press(Key key) {
    app->App().GetInput().PushKey({key, true, false});
    app->RunFrames(1);
    app->App().GetInput().PushKey({key, false, false});
    app->RunFrames(1);
  }
  void Press(PadButton button) {
    app->App().GetInput().PushPadButton({7, button, true});
    app->RunFrames(1);
    app->App().GetInput().PushPadButton({7, button, false});
    app->RunFrames(1);
  }
  // The focused widget's path from its root ("Canvas_End/Content/Home"); "" when none.
  [[nodiscard]] std::string Focused() const {
    engine::UiInput& ui = engine::UiInput::Of(app->App());
    const engine::Component* focused = ui.FocusShown() ? ui.Focused() : nullptr;
    std::string path;
    for (const engine::GameObject* o = focused ? &focused->GetGameObject() : nullptr; o; o = o->Parent()) {
      path = path.empty() ? o->Name() : o->Name() + "/" + path;
    }
    return path;
  }
  // Presses `move` until `path` has the focus, at most `presses` times.
  template <class Move>
  void FocusOn(const std::string& path, Move move, int presses = 60) {
    for (int i = 0; i < presses && Focused() != path; ++i) Press(move);
    ASSERT_EQ(Focused(), path);
  }
  [[nodiscard]] bool Paused() const { return engine::Time::timeScale() == 0; }
};

TEST_F(KeyboardWalk, FirstLaunchToTheResultHomeASongBoughtAndTheShopByKeysOnly) {
  Launch();
  ASSERT_TRUE(RunUntil([&] { return InState(State::LoadToPlay); }, 10));
  ASSERT_TRUE(RunUntilLoaded());

  // The right arrow slides out of the tutorial and parks the basket at the court's right end;
  // the balls go by. On the court the arrows are the basket's: nothing takes the focus.
  app->App().GetInput().PushKey({Key::Right, true, false});
  ASSERT_TRUE(RunUntilState(State::Play, 2));
  EXPECT_EQ(Focused(), "");
  ASSERT_TRUE(RunUntilState(State::Revive, 120));
  app->App().GetInput().PushKey({Key::Right, false, false});
  ASSERT_TRUE(RunUntil([&] { return At("UI_Revive/NoThanks") != nullptr; }, 5));

  // The first arrow shows the focus, the next ones move it.
  Press(Key::Down);
  EXPECT_NE(Focused(), "");
  FocusOn("UI_Revive/NoThanks", Key::Down, 4);
  Press(Key::Enter);
  ASSERT_TRUE(InState(State::End));

  // The result screen in reading order: Tab round to Home.
  ASSERT_TRUE(RunUntil([&] { return At("Canvas_End/Content/Home") != nullptr; }, 5));
  FocusOn("Canvas_End/Content/Home", Key::Tab, 10);
  Press(Key::Space);
  ASSERT_TRUE(RunUntil([&] { return At("Canvas_Main/Content/SongList/Content/Song3") != nullptr; }, 12));
  ASSERT_TRUE(RunUntil([&] { return !CoverShown(); }, 2));

  // Home: the ring is on the top card at once, and walks down the list into song 3's price.
  const int stars = GameData::userData->coin;
  ASSERT_GE(stars, 3);
  const std::string list = "Canvas_Main/Content/SongList/Content/";
  EXPECT_EQ(Focused(), list + "Song0/Play");
  FocusOn(list + "Song3/Buy", Key::Down, 5);
  Press(Key::Enter);
  EXPECT_EQ(GameData::userData->coin, stars - 3);
  EXPECT_EQ(StoredRecord().CheckUnlock(3), 0);
  EXPECT_EQ(Focused(), list + "Song3/Play") << "the Play button in the Buy button's place takes the focus";

  // Up out of the list to the shop, and into it.
  FocusOn("Canvas_Main/Content/BallShop", Key::Up, 6);
  Press(Key::Enter);
  ASSERT_NE(At("UI_BallShop"), nullptr);
  EXPECT_EQ(Focused(), "UI_BallShop/Content/Grid/Content/Ball0") << "the shop starts on the picked ball";
  Press(Key::Right);
  Press(Key::Enter);
  EXPECT_EQ(Focused(), "UI_BallShop/Content/Grid/Content/Ball1");
  EXPECT_NE(At("UI_BallShop/Content/Buy"), nullptr) << "a ball for sale shows its price";
  // Down the grid: the list scrolls to keep the focus in view.
  // (the last row's two balls sit between the columns: the nearer one below).
  FocusOn("UI_BallShop/Content/Grid/Content/Ball16", Key::Down, 6);
  EXPECT_TRUE(engine::VisiblePoint(*At("UI_BallShop/Content/Grid/Content/Ball16")).has_value());
  Press(Key::Escape);
  EXPECT_EQ(At("UI_BallShop"), nullptr);
  EXPECT_EQ(Focused(), "Canvas_Main/Content/BallShop") << "back where the focus was";

  // A press of the pointer hides the ring; the next key shows it where it was.
  Click("Canvas_Main/Content/Stars");
  EXPECT_EQ(Focused(), "");
  Press(Key::Tab);
  EXPECT_EQ(Focused(), "Canvas_Main/Content/BallShop");
}

TEST_F(KeyboardWalk, APadPicksASongAndPausesAndResumesIt) {
  UserData record = UserData::NewRecord();
  StoreReturningPlayer(record);
  Launch();
  const std::string list = "Canvas_Main/Content/SongList/Content/";
  ASSERT_TRUE(RunUntil([&] { return At(list + "Song1/Play") != nullptr && !CoverShown(); }, 12));

  // A first shows the focus, the d-pad moves it, A plays.
  Press(PadButton::A);
  EXPECT_EQ(Focused(), list + "Song0/Play");
  Press(PadButton::DpadDown);
  EXPECT_EQ(Focused(), list + "Song1/Play");
  // Held, the d-pad repeats after a moment.
  app->App().GetInput().PushPadButton({7, PadButton::DpadDown, true});
  app->RunSeconds(engine::UiInput::kRepeatDelay + engine::UiInput::kRepeatEvery / 2);
  app->App().GetInput().PushPadButton({7, PadButton::DpadDown, false});
  app->RunFrames(1);
  EXPECT_EQ(Focused(), list + "Song3/Buy");
  FocusOn(list + "Song1/Play", PadButton::DpadUp, 3);
  Press(PadButton::A);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(GameData::curSongIndex, 1);

  // The d-pad slides the basket out of the tutorial; Start pauses and resumes.
  app->App().GetInput().PushPadButton({7, PadButton::DpadRight, true});
  ASSERT_TRUE(RunUntilState(State::Play, 2));
  app->App().GetInput().PushPadButton({7, PadButton::DpadRight, false});
  app->RunFrames(1);
  Press(PadButton::Start);
  EXPECT_TRUE(Paused());
  ASSERT_NE(At("Canvas_Play/Pause"), nullptr);
  EXPECT_EQ(Focused(), "Canvas_Play/Pause/Dialog/Resume") << "the panel has the focus";
  Press(PadButton::Start);
  ASSERT_TRUE(RunUntil([&] { return !Paused(); }, 5)) << "after the resume countdown";
  EXPECT_EQ(At("Canvas_Play/Pause"), nullptr);
  EXPECT_TRUE(InState(State::Play));
}

}  // namespace
