// The basket, the balls and the spawner in the court scene.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "gameplay/BallControl.h"
#include "gameplay/CatchPoints.h"
#include "gameplay/CourtLayout.h"
#include "gameplay/HumanControl.h"
#include "gameplay/ScoreRules.h"
#include "gameplay/WorldSprite.h"
#include "gameplay/FlagForLoop.h"
#include "gameplay/FlagForSpeed.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/SlideInputControl.h"
#include "tests/integration/gameplay/CourtFixture.h"

namespace {

using State = GameControl::GameState;

// Checks the rules of a court run by putting the basket, the balls and the spawner in chosen
// states and reading the result. Scoring tests place a live ball beside the basket and call its
// score, trigger or collision handler directly, so no flight has to be timed. Slide and key tests
// push events into the app's input and then run frames, because the target `basket->to` changes
// when a frame handles them. Tests of whole runs step the hub through its states and let the
// simulated clock go on. Run records in GameData are static, so they are shared state rather than
// part of the fixture's objects.
class CourtSceneTest : public CourtFixture {
 protected:
  // A live ball `dx` from the basket's centre at height `y`.
  BallControl& BallAt(float dx, float y) {
    // The copy gets its place before it is switched on, so it is already there when it becomes
    // live. `dx` counts from where the basket is at this call, while `y` is a world height and
    // does not follow the basket.
    engine::GameObject& ball = app.World().Instantiate(*spawner->pf_ball);
    const engine::Vec3 centre = basket->GetTransform().Position();
    ball.GetTransform().SetPosition({centre.x + dx, y, 0});
    ball.SetActive(true);
    return *ball.GetComponent<BallControl>();
  }
};

TEST_F(CourtSceneTest, StreakLightsTheBallsAndAnyOtherCatchPutsItOut) {
  StartIdleRun();
  // The first five perfects pay 100 each, then the bonus grows by 10 a catch: 110 for the sixth,
  // 120 for the seventh. All seven offsets are 0.05, inside the perfect band.
  const unsigned expected[] = {100, 100, 100, 100, 100, 110, 120};
  for (unsigned points : expected) {
    // The score adds up over the run, so each catch is judged by its difference.
    const unsigned before = basket->scoreCur;
    basket->Score(0.05f, BallAt(0.05f, 0.7f), {}, false);
    EXPECT_EQ(basket->scoreCur - before, points);
  }
  EXPECT_TRUE(spawner->isBallFireEffect);
  // 0.3 from the centre is still a catch but no longer a perfect, which sets the streak back to 0
  // and puts the fire out.
  basket->Score(0.3f, BallAt(0.3f, 0.7f), {}, false);
  EXPECT_EQ(basket->perfectCount, 0u);
  EXPECT_FALSE(spawner->isBallFireEffect);
  EXPECT_EQ(basket->ballCount, 8);
  // Too far out: no points, no catch, no life.
  EXPECT_EQ(basket->Score(0.7f, BallAt(0.7f, 0.7f), {}, false), 0u);
  // Still the seven perfects and the one plain catch.
  EXPECT_EQ(basket->ballCount, 8);
  EXPECT_EQ(basket->life, 5);
}

TEST_F(CourtSceneTest, ABallFromBelowCostsALifeInsideTheBasket) {
  StartIdleRun();
  // The ball is in line with the centre but low, at 0.1, where the scoring tests use 0.7; the
  // handler takes that height as coming from below.
  BallControl& ball = BallAt(0, 0.1f);
  basket->OnTriggerEnter2D(*ball.colliderr);
  EXPECT_EQ(basket->life, 4);
  EXPECT_TRUE(ball.isDie);
  // A judged ball is never judged again.
  basket->OnTriggerEnter2D(*ball.colliderr);
  EXPECT_EQ(basket->life, 4);
}

TEST_F(CourtSceneTest, RimHitsCatchOrMissByPlace) {
  StartIdleRun();
  struct Case {
    float dx, y;
    bool caught;
  };
  // Distance and height both count. At height 0.6 a ball 0.5 out is caught and one 0.66 out is
  // missed; at height 0.5 even a nearer ball, 0.4 out, is missed.
  for (const Case c : {Case{0.5f, 0.6f, true}, Case{0.66f, 0.6f, false}, Case{0.4f, 0.5f, false}}) {
    BallControl& ball = BallAt(c.dx, c.y);
    // One basket serves all three cases, so lives and catches are compared with their values
    // before the hit.
    const int lives = basket->life;
    const int caught = basket->ballCount;
    // The contact is made by hand with just the ball and its tag, so the outcome rests on the
    // ball's place and not on a simulated bounce.
    engine::Collision2D hit{.gameObject = &ball.GetGameObject(), .tag = BallControl::kTag};
    basket->OnCollisionEnter2D(hit);
    EXPECT_EQ(basket->ballCount - caught, c.caught ? 1 : 0) << c.dx << "," << c.y;
    EXPECT_EQ(lives - basket->life, c.caught ? 0 : 1) << c.dx << "," << c.y;
    EXPECT_TRUE(ball.isDie);
  }
}

TEST_F(CourtSceneTest, TheFifthLostLifeRecordsTheCheckpointAndOffersTheRevive) {
  StartIdleRun();
  // A beat index other than 0 shows that the checkpoint was copied from the spawner and is not a
  // default.
  spawner->indexCur = 2;
  // Lives go from 5 to 0; the last call also marks the basket dead and moves the hub to Revive.
  for (int i = 0; i < 5; ++i) basket->SubLife();
  EXPECT_TRUE(basket->isDie);
  EXPECT_EQ(basket->life, 0);
  EXPECT_EQ(GameData::revive.beatIndex, 2);
  EXPECT_EQ(hub->stateCur, State::Revive);
  basket->SubLife();  // dead: no further loss
  EXPECT_EQ(basket->lifeLost, 5);
}

TEST_F(CourtSceneTest, FingerUpStopsTheBasketAtOnce) {
  StartIdleRun();
  auto& input = app.App().GetInput();
  const float start = basket->GetTransform().Position().x;
  input.PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 1, .position = {300, 900}});
  app.RunFrames(1);
  EXPECT_FLOAT_EQ(basket->to, start);  // down without moving: no change of target
  input.PushPointer({.phase = engine::PointerPhase::Move, .pointerId = 1, .position = {420, 900}});
  app.RunFrames(1);
  // 420 - 300 is 120 reference pixels, which is one world unit.
  EXPECT_FLOAT_EQ(basket->to, start + 1.0f);
  input.PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = {420, 900}});
  app.RunFrames(1);
  // The basket glides towards its target, so one frame after the move it is still short of it.
  // Lifting the finger must drop the rest of the glide; otherwise the ten frames below would carry
  // it on.
  const float stopped = basket->GetTransform().Position().x;
  EXPECT_LT(stopped, start + 1.0f);
  app.RunFrames(10);
  EXPECT_FLOAT_EQ(basket->GetTransform().Position().x, stopped);
}

TEST_F(CourtSceneTest, SlidingOffTheCanvasEndsTheSlideUntilTheNextTouch) {
  StartIdleRun();
  auto& input = app.App().GetInput();
  const SlideInputControl& slide = *SlideInputControl::Instance();
  input.PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 1, .position = {300, 900}});
  input.PushPointer({.phase = engine::PointerPhase::Move, .pointerId = 1, .position = {420, 900}});
  app.RunFrames(1);
  // The slide value is the distance from where the finger came down, 420 - 300, not the last step.
  ASSERT_FLOAT_EQ(slide.valueX_delta, 120);
  // The reference canvas is 750 wide, so 760 is just past its right edge.
  input.PushPointer({.phase = engine::PointerPhase::Move, .pointerId = 1, .position = {760, 900}});
  app.RunFrames(1);
  EXPECT_FALSE(slide.isDown);
  EXPECT_FLOAT_EQ(slide.valueX_delta, 0);
  // The target is kept to show that the finger's return, at 200, does not move it.
  const float stopped = basket->to;
  // Coming back onto the area with the same finger does not slide again.
  input.PushPointer({.phase = engine::PointerPhase::Move, .pointerId = 1, .position = {200, 900}});
  app.RunFrames(1);
  EXPECT_FALSE(slide.isDown);
  EXPECT_FLOAT_EQ(basket->to, stopped);
  input.PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = {200, 900}});
  // A press in the letterbox bar is off the area; a new touch on it slides from 0.
  input.PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 2, .position = {-20, 900}});
  app.RunFrames(1);
  EXPECT_FALSE(slide.isDown);
  input.PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 2, .position = {-20, 900}});
  input.PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 3, .position = {500, 900}});
  input.PushPointer({.phase = engine::PointerPhase::Move, .pointerId = 3, .position = {440, 900}});
  app.RunFrames(1);
  EXPECT_TRUE(slide.isDown);
  // 440 - 500: the new touch measures from its own start, and nothing is left of the earlier 120.
  EXPECT_FLOAT_EQ(slide.valueX_delta, -60);
}

TEST_F(CourtSceneTest, ArrowKeysMoveTheSameTarget) {
  StartIdleRun();
  const float start = basket->to;
  app.App().GetInput().PushKey({.key = engine::Key::Right, .down = true});
  app.RunSeconds(0.25);
  // The keys move the target 0.7 of a unit in 6 frames, so a quarter of a second is worth about
  // 1.75 units; the bound of 1 leaves room for frame rounding.
  EXPECT_GT(basket->to, start + 1.0f);
  app.App().GetInput().PushKey({.key = engine::Key::Right, .down = false});
  app.RunFrames(2);
  EXPECT_FALSE(SlideInputControl::Instance()->isDown);
}

TEST_F(CourtSceneTest, ABallCannotTouchAnythingInItsFirstSecond) {
  StartIdleRun();
  BallControl& ball = BallAt(0, 1.0f);  // right above the basket, falling in at once
  app.RunFrames(2);
  EXPECT_FALSE(ball.colliderr->Enabled());
  // About 0.63 s have passed by now, less than the second in which the collider is off, yet long
  // enough for the ball to fall past the basket.
  app.RunSeconds(0.6);
  EXPECT_FALSE(ball.isDie) << "it fell through the basket unjudged";
  EXPECT_EQ(basket->life, 5);
  // This brings the total to about 1.13 s, past the second, so the collider must be on again.
  app.RunSeconds(0.5);
  EXPECT_TRUE(ball.colliderr->Enabled());
}

// Five perfects in a row set the balls alight: the flames burn on the ball in flight, not
// strung out along the path it left behind.
TEST_F(CourtSceneTest, BallsOnAStreakBurnWhereTheyFly) {
  StartIdleRun();
  for (int i = 0; i < 5; ++i) basket->Score(0.05f, BallAt(0.05f, 0.7f), {}, false);
  ASSERT_TRUE(spawner->isBallFireEffect);
  // The ball is thrown after the streak has begun, so it flies with the fire from its launch.
  spawner->SpawnBall();
  BallControl& ball = *spawner->ballList.back();
  app.RunSeconds(0.3);
  const engine::ParticleEmitter& fire = *ball.particle_fire;
  // Without enough flames the count below would be 0 and prove nothing.
  ASSERT_GE(fire.ParticleCount(), 10u);
  const engine::Vec2 centre = ball.GetTransform().Position().xy();
  // Within about two ball widths of its centre: the farthest of 300 seeds' flames is 0.83
  // away; left behind, they trailed 1 to 2.4 units.
  int behind = 0;
  // Flames are turned into world positions before they are compared with the ball's centre. Each
  // comparison adds 1 or 0 to the count.
  for (const engine::Particle& flame : fire.Particles()) behind += (fire.WorldPosition(flame) - centre).Length() > 0.95f;
  EXPECT_EQ(behind, 0) << "flames left behind the ball, of " << fire.ParticleCount();
}

// A run ends on fire; the next one starts without it.
TEST_F(CourtSceneTest, TheNextRunStartsWithoutTheStreaksFire) {
  StartIdleRun();
  for (int i = 0; i < 6; ++i) basket->Score(0.05f, BallAt(0.05f, 0.7f), {}, false);
  ASSERT_TRUE(spawner->isBallFireEffect);
  hub->SwichState(State::End);
  hub->Retry();
  // Retry takes time to get back to Tutorial; the state is asserted after the wait, since
  // switching to Play from elsewhere would test something else.
  app.RunSeconds(2.2);
  ASSERT_EQ(hub->stateCur, State::Tutorial);
  hub->SwichState(State::Play);
  EXPECT_FALSE(spawner->isBallFireEffect);
  spawner->SpawnBall();
  // The flag alone is not enough: a new ball's own emitter must be unlit too.
  EXPECT_FALSE(spawner->ballList.back()->particle_fire->IsEmitting());
  EXPECT_EQ(basket->perfectCount, 0u);
}

// At the ends of their reach the basket and the shooter are still wholly on screen, and a
// catch's points at the court's edge are kept inside it.
TEST_F(CourtSceneTest, TheBasketTheShooterAndTheRewardsStayOnScreen) {
  // The court is centred on x = 0, so the screen runs from -edge to edge.
  const float edge = CourtLayout::kVisibleWidth / 2;
  const auto* front = basket->GetGameObject().FindChild("Front")->GetComponent<WorldSprite>();
  // `left` and `right` limit the basket's centre, so half the sprite's width is added to reach its
  // outer side.
  EXPECT_LE(basket->right + front->size.x / 2, edge);
  EXPECT_GE(basket->left - front->size.x / 2, -edge);
  const WorldSprite& shooter = *hub->humanControl->GetGameObject().GetComponent<WorldSprite>();
  EXPECT_GE(HumanControl::kLeft + shooter.offset.x - shooter.size.x / 2, -edge);
  EXPECT_LE(HumanControl::kRight + shooter.offset.x + shooter.size.x / 2, edge);

  StartIdleRun();
  auto& rewards = *basket->catchPoints;
  // A long text at the far right of the reach is the hard case: centred there without a limit, it
  // could run over the edge.
  rewards.Show(250, true, true, {basket->right, 1});
  const CatchPoints::Reward& shown = rewards.Showing().back();
  EXPECT_EQ(shown.text, "PERFECT +250");
  EXPECT_LE(shown.at.x + CatchPoints::HalfWidth(shown.text), edge);
}

// Every catch shows its points rising from the basket; a perfect is gold and bursts harder.
TEST_F(CourtSceneTest, EveryCatchShowsItsPointsAndAPerfectBurstsHarder) {
  StartIdleRun();
  // Counts the living emitters named PerfectEffect in the whole world, so a plain catch must leave
  // it at 0 and one perfect must make it 1.
  const auto perfectBursts = [&] {
    int alive = 0;
    for (engine::ParticleEmitter* fx : app.World().FindObjectsOfType<engine::ParticleEmitter>()) {
      alive += fx->GetGameObject().Name() == "PerfectEffect" && fx->IsAlive();
    }
    return alive;
  };
  basket->Score(0.3f, BallAt(0.3f, 0.7f), {}, false);
  ASSERT_EQ(basket->catchPoints->Showing().size(), 1u);
  EXPECT_EQ(basket->catchPoints->Showing().back().text, engine::Concat("+", ScoreRules::PointsOutsideBand(0.3f)));
  EXPECT_FALSE(basket->catchPoints->Showing().back().perfect);
  app.RunFrames(1);
  EXPECT_EQ(perfectBursts(), 0);
  basket->Score(0.05f, BallAt(0.05f, 0.7f), {}, false);
  EXPECT_EQ(basket->catchPoints->Showing().back().text, "+100");
  EXPECT_TRUE(basket->catchPoints->Showing().back().perfect);
  app.RunFrames(1);
  EXPECT_EQ(perfectBursts(), 1);
  app.RunSeconds(1);
  EXPECT_TRUE(basket->catchPoints->Showing().empty()) << "gone after its short life";
}

TEST_F(CourtSceneTest, DeadBallIgnoresFire) {
  StartIdleRun();
  BallControl& ball = BallAt(0, 3);
  // Death comes first, and the later request for fire must leave the emitter off.
  ball.Die();
  ball.PlayParticleFire();
  EXPECT_FALSE(ball.particle_fire->IsEmitting());
}

TEST_F(CourtSceneTest, StarBallsNeverFirstOrLastAndAtMostTwo) {
  // Notes 0.5 s apart: every neighbour gap (1 s) fits a star ball.
  std::vector<float> times;
  // From 2 s to 61.5 s this gives 120 notes, with indices 0 to 119.
  for (float t = 2; t < 62; t += 0.5f) times.push_back(t);
  int stars = 0;
  std::vector<int> starIndices;
  // The callback already installed is kept and called first, so the run's own report goes on
  // counting. This local name hides the fixture's member, hence `this->report` further down.
  auto report = spawner->onLaunch;
  spawner->onLaunch = [&](const BallCreatorControl::Launch& launch) {
    report(launch);
    if (launch.isStar) {
      ++stars;
      starIndices.push_back(spawner->indexCur);
    }
  };
  spawner->SetSeed(3);
  StartRun(NotesAt(times), std::nullopt);
  app.RunSeconds(2.2);
  hub->SwichState(State::Play);
  // 70 s of frames outlast the last note at 61.5 s; the limit keeps a run that fails to end from
  // looping for ever.
  for (int i = 0; i < 70 * 60 && hub->stateCur == State::Play; ++i) {
    app.RunFrames(1);
    if (basket->life < 3) basket->Revive();  // nobody catches: keep the run alive
  }
  EXPECT_EQ(hub->stateCur, State::End);
  EXPECT_EQ(this->report->balls, static_cast<int>(times.size()));
  EXPECT_GE(stars, 1) << "seed 3 throws a star ball in this song";
  EXPECT_LE(stars, 2);
  EXPECT_EQ(GameData::StarBonusThrow, stars);
  for (int index : starIndices) {
    EXPECT_GT(index, 0);
    EXPECT_LT(index, static_cast<int>(times.size()) - 1);
  }
}

TEST_F(CourtSceneTest, ProgressBarStartsEmptyOnEveryRun) {
  // The hub holds the bar through a more general type; the displayed value and the marks need the
  // concrete one.
  auto* progress = dynamic_cast<LevelProgress*>(hub->levelProgress.Get());
  ASSERT_NE(progress, nullptr);
  progress->Set(0.9f);
  // Target and displayed value are both set high, so the next run has something to clear.
  progress->valuedisplay = 0.9f;
  progress->Advance(0.01f);
  EXPECT_TRUE(progress->img_75);
  // The single note at 60 s keeps the new run's progress at 0 while it is checked.
  StartRun(NotesAt({60}), std::nullopt);
  app.RunSeconds(2.2);
  EXPECT_FLOAT_EQ(progress->valuedisplay, 0);
  EXPECT_FALSE(progress->img_50 || progress->img_75 || progress->img_end);
  // Moving down is as fast as up: a quarter of the bar per second.
  progress->valuedisplay = 0.5f;
  progress->Set(0.25f);
  progress->Advance(0.5f);
  // Half a second at 0.25 a second is 0.125, so 0.5 comes down to 0.375 and has not yet reached
  // the target of 0.25.
  EXPECT_FLOAT_EQ(progress->valuedisplay, 0.375f);
}

TEST_F(CourtSceneTest, DeveloperSwitchesFlipTheRunModesAndSaveThem) {
  struct Case {
    const char* name;
    bool UserData::*flag;
    const char* on;
    const char* off;
  };
  const Case cases[] = {{"loop", &UserData::isLoop, "LOOP ON", "LOOP OFF"},
                        {"speed", &UserData::isIncreaseSpeed, "SPEED INCREASE ON", "SPEED INCREASE OFF"}};
  for (const Case& c : cases) {
    engine::GameObject& object = app.World().CreateObject(c.name);
    auto& label = object.AddComponent<engine::Label>();
    auto& button = object.AddComponent<engine::Button>();
    // The cast gives both branches the common base type, so one reference can hold either switch.
    DeveloperFlag& flag = c.flag == &UserData::isLoop ? static_cast<DeveloperFlag&>(object.AddComponent<FlagForLoop>())
                                                      : object.AddComponent<FlagForSpeed>();
    // The label must be tied on before the first frame, when the switch starts and writes its
    // state.
    flag.txt = &label;
    app.RunFrames(1);
    EXPECT_EQ(label.GetText(), c.off) << c.name;  // shows its state when it starts
    button.Click();
    EXPECT_TRUE((*GameData::userData).*c.flag) << c.name;
    EXPECT_EQ(label.GetText(), c.on) << c.name;
    (*GameData::userData).*c.flag = false;
    // The flag was just cleared in memory, so finding it on after loading proves that the click
    // saved it.
    GameData::Load();  // the saved record has it on
    EXPECT_TRUE((*GameData::userData).*c.flag) << c.name;
    button.Click();
    EXPECT_EQ(label.GetText(), c.off) << c.name;
  }
}

}  // namespace
