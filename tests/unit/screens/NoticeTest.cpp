// The notices: a pill on the open screen's notice band, over none of its buttons, inside the
// canvas, one at a time, and readable until it goes.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "screens/ScoreEffect.h"
#include "screens/ScoreEffect_item.h"
#include "tests/unit/screens/ScreensFixture.h"

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from x 0
// with width 10 and one from x 10 are apart.
bool Overlap(const engine::CanvasRect& a, const engine::CanvasRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class NoticeBands : public ScreensFixture {
 protected:
  // The notice showing, or nullptr.
  engine::GameObject* Showing() {
    engine::GameObject* layer = app.World().Find("ScoreEffect");
    // The layer is tested in the loop's condition, so a world without a ScoreEffect object gives
    // nullptr like one without a notice. Inactive children are passed over, since a notice that
    // has gone may still be in the layer.
    for (size_t i = 0; layer && i < layer->ChildCount(); ++i) {
      engine::GameObject& child = layer->Child(i);
      if (child.ActiveSelf() && child.Name() == "pf_textnoti") return &child;
    }
    return nullptr;
  }
  static engine::CanvasRect RectOf(engine::GameObject& object) {
    return engine::RectTransform::Of(object).CanvasRectangle();
  }
};

TEST_F(NoticeBands, ShowOnTheOpenScreensBandOverNoButton) {
  Manager().Show(UIType::Main, true);
  app.RunSeconds(1);  // the song list is built
  for (const UIType type : {UIType::Main, UIType::BallShop, UIType::End, UIType::Play}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Closes all four screens first, so that of these only the one under test is open when the
    // notice looks for its band.
    for (const UIType other : {UIType::Main, UIType::BallShop, UIType::End, UIType::Play}) Manager().Close(other, false);
    Manager().Show(type, true);
    app.RunFrames(2);
    // The notice of the previous screen may still be up; the new one takes its place, so Showing()
    // finds the one placed for this screen.
    ScoreEffect::Instance()->Spawn_notify({}, "Video ads isn't available!");
    app.RunFrames(10);
    engine::GameObject* notice = Showing();
    ASSERT_NE(notice, nullptr);
    const engine::CanvasRect pill = RectOf(*notice);
    EXPECT_GE(pill.x, 0);
    EXPECT_LE(pill.x + pill.width, 750);
    for (engine::Button* button : Manager().GetUI(type)->GetGameObject().GetComponentsInChildren<engine::Button>()) {
      EXPECT_FALSE(Overlap(pill, RectOf(button->GetGameObject()))) << "over " << button->GetGameObject().Name();
    }
  }
}

TEST_F(NoticeBands, OneAtATimeReadableUntilItGoesAndFollowingTheScreenOnTop) {
  Manager().Show(UIType::Play, true);
  Manager().Show(UIType::Revive, true);
  app.RunFrames(1);
  ScoreEffect::Instance()->Spawn_notify({}, "Not enough star!!!");
  // Spawned with no frame in between, so both would be up in the next frame if the second did not
  // replace the first.
  ScoreEffect::Instance()->Spawn_notify({}, "Video ads isn't available!");
  app.RunFrames(1);
  EXPECT_EQ(Notices("Not enough star!!!"), 0) << "the newer notice takes its place";
  EXPECT_EQ(Notices("Video ads isn't available!"), 1);

  // A declined revive opens the result screen: the notice moves to its band.
  Manager().Close(UIType::Revive, false);
  Manager().Close(UIType::Play, false);
  Manager().Show(UIType::End, true);
  // The notice is now about 1.6 s old and must still be readable; one second later it must be
  // gone.
  app.RunSeconds(1.6);
  engine::GameObject* notice = Showing();
  ASSERT_NE(notice, nullptr);
  // The band is given as the height of the pill's centre, hence the half height added to y. The
  // expectation after it rules out the default height, where a notice that never moved would match
  // as well.
  EXPECT_FLOAT_EQ(RectOf(*notice).y + RectOf(*notice).height / 2, ScoreEffect::Instance()->NoticeY());
  EXPECT_NE(ScoreEffect::Instance()->NoticeY(), ScoreEffect::kNoticeY) << "the result screen has a band";
  // Checks each graphic of the notice on its own, so that no part fades ahead of the rest.
  for (engine::Graphic* graphic : notice->GetComponentsInChildren<engine::Graphic>()) {
    EXPECT_GT(graphic->color.a, 0.8f) << graphic->GetGameObject().Name() << " fading early";
  }
  app.RunSeconds(1);
  EXPECT_EQ(Showing(), nullptr);
}

}  // namespace
