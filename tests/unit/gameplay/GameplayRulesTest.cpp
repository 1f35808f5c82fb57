// The gameplay's rules as plain functions: scoring, the spawner's force and star rules, the
// shooter's walk, the slide and the camera fit.
#include <gtest/gtest.h>

#include "game/ScoreCount.h"
#include "gameplay/BasketControl.h"
#include "gameplay/CameraFit.h"
#include "gameplay/HumanControl.h"
#include "gameplay/ScoreRules.h"
#include "gameplay/SlideInputControl.h"
#include "gameplay/SpawnRules.h"

namespace {

// The shown score (the play screen's and the scoreboard's) rolls up to the real one and drops
// at once when a new run starts from 0.
TEST(ScoreCount, ASteppedScoreRollsUpAndDropsAtOnce) {
  struct Case {
    std::uint32_t display, target, next;
  };
  for (const Case& c : {Case{0, 100, 10}, Case{90, 100, 91}, Case{99, 100, 100}, Case{100, 100, 100},
                        Case{2500, 2710, 2521}, Case{2710, 0, 0}, Case{4000000000u, 4294967295u, 4029496729u}}) {
    EXPECT_EQ(ScoreCount::Step(c.display, c.target), c.next) << c.display << " -> " << c.target;
  }
  std::uint32_t shown = 0;
  int frames = 0;
  while (shown != 250 && frames < 100) shown = ScoreCount::Step(shown, 250), ++frames;
  EXPECT_EQ(shown, 250u);
  EXPECT_GT(frames, 5) << "a catch rolls in over a few frames";
  EXPECT_LE(frames, 60) << "and is shown within a second at 60 frames a second";
}

TEST(ScoreRules, PointsByDistanceFromTheCentre) {
  struct Case {
    float d;
    bool perfect;
    int points;  // of a non-perfect catch
  };
  // Steps of 0.005 counted in single precision: 0.3 is reached on the 21st step, not the 20th.
  const Case cases[] = {{0.0f, true, 0},      {0.19f, true, 0},     {0.2f, false, 100},  {0.2049f, false, 99},
                        {0.205f, false, 99},  {0.2051f, false, 98}, {0.3f, false, 79},   {0.69f, false, 1},
                        {0.7f, false, 0},     {5.0f, false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ScoreRules::IsPerfect(c.d), c.perfect) << c.d;
    if (!c.perfect) {
      EXPECT_EQ(ScoreRules::PointsOutsideBand(c.d), c.points) << c.d;
    }
  }
}

TEST(ScoreRules, StreakPointsFromTheFifthPerfect) {
  const unsigned expected[] = {100, 100, 100, 100, 100, 110, 120, 130};
  for (unsigned n = 1; n <= 8; ++n) EXPECT_EQ(ScoreRules::PerfectPoints(n), expected[n - 1]) << n;
}

TEST(SpawnRules, ForceRangeByTheShootersPlace) {
  const float forceMax = 5.55f;
  // x = (XX + 2.6) / 1.5 against 0.33 and 0.66, compared in double precision.
  const SpawnRules::ForceRange left = SpawnRules::RandomForceRange(-2.5f, forceMax);
  EXPECT_FLOAT_EQ(left.min, 2.775f);
  EXPECT_FLOAT_EQ(left.max, 5.55f);
  const SpawnRules::ForceRange middle = SpawnRules::RandomForceRange(-1.8f, forceMax);
  EXPECT_FLOAT_EQ(middle.min, 5.55f * 0.25f);
  EXPECT_FLOAT_EQ(middle.max, 5.55f * 3 / 5);
  const SpawnRules::ForceRange right = SpawnRules::RandomForceRange(-0.9f, forceMax);
  EXPECT_FLOAT_EQ(right.min, 0);
  EXPECT_FLOAT_EQ(right.max, 5.55f / 3);
  EXPECT_FLOAT_EQ(SpawnRules::RandomForceRange(-2.11f, forceMax).max, 5.55f);  // x = 0.3267
  EXPECT_FLOAT_EQ(SpawnRules::RandomForceRange(-1.6f, forceMax).max, 5.55f / 3);  // x = 0.6667
}

TEST(SpawnRules, SmoothingPullsQuickThrowsTogether) {
  // Launched together: exactly the previous force.
  EXPECT_FLOAT_EQ(SpawnRules::SmoothForce(1.0f, 4.0f, 0.0f, 1.0f), 4.0f);
  // d * |difference| <= 0.2 gives the previous force exactly.
  EXPECT_FLOAT_EQ(SpawnRules::SmoothForce(1.0f, 1.3f, 0.5f, 1.0f), 1.3f);
  // Half a window later, half the gap plus 0.2.
  EXPECT_FLOAT_EQ(SpawnRules::SmoothForce(1.0f, 5.0f, 0.5f, 1.0f), 3.2f);
  EXPECT_FLOAT_EQ(SpawnRules::SmoothForce(5.0f, 1.0f, 0.5f, 1.0f), 2.8f);
  // Outside the window the new force stands.
  EXPECT_FLOAT_EQ(SpawnRules::SmoothForce(1.0f, 5.0f, 1.0f, 1.0f), 1.0f);
}

TEST(SpawnRules, StarBalls) {
  // Never the first or the last note; the first after a third, the second after two thirds.
  EXPECT_FALSE(SpawnRules::StarChance(0, 100, 0, 0.5f, 0));
  EXPECT_FALSE(SpawnRules::StarChance(99, 100, 0, 0.5f, 0));
  EXPECT_FALSE(SpawnRules::StarChance(50, 100, 0, 0.33f, 0));
  EXPECT_TRUE(SpawnRules::StarChance(50, 100, 0, 0.34f, 4.9f));
  EXPECT_FALSE(SpawnRules::StarChance(50, 100, 0, 0.34f, 5.0f));
  EXPECT_FALSE(SpawnRules::StarChance(50, 100, 1, 0.6f, 0));
  EXPECT_TRUE(SpawnRules::StarChance(70, 100, 1, 0.67f, 2.9f));
  EXPECT_FALSE(SpawnRules::StarChance(70, 100, 2, 0.9f, 0));
  // The gap between the neighbours: above half the travel time, not above it.
  using Orbrook::Data::NoteData;
  const std::vector<NoteData> notes{{.timeAppear = 10}, {.timeAppear = 10.5f}, {.timeAppear = 11.2f},
                                    {.timeAppear = 11.3f}, {.timeAppear = 13}};
  EXPECT_TRUE(SpawnRules::StarGapFits(notes, 1, 1.54f));   // gap 1.2
  EXPECT_TRUE(SpawnRules::StarGapFits(notes, 2, 1.54f));   // gap 0.8
  EXPECT_FALSE(SpawnRules::StarGapFits(notes, 3, 1.54f));  // gap 1.8
  EXPECT_FALSE(SpawnRules::StarGapFits(notes, 4, 1.54f));  // no next note
  const std::vector<NoteData> quick{{.timeAppear = 10}, {.timeAppear = 10.2f}, {.timeAppear = 10.5f}};
  EXPECT_FALSE(SpawnRules::StarGapFits(quick, 1, 1.54f));  // gap 0.5
}

TEST(SpawnRules, FirstPlayableNote) {
  using Orbrook::Data::NoteData;
  const std::vector<NoteData> notes{{.timeAppear = 0.5f}, {.timeAppear = 1.54f}, {.timeAppear = 2}};
  EXPECT_EQ(SpawnRules::FirstPlayableIndex(notes, 1.54f), 1);  // a note exactly at the travel time plays
  EXPECT_EQ(SpawnRules::FirstPlayableIndex(notes, 3.0f), 3);   // none: the end of the list
  EXPECT_EQ(SpawnRules::FirstPlayableIndex({}, 1.54f), 0);
}

TEST(SpawnRules, SeededDrawsRepeat) {
  SpawnRules::RandomSource a(42);
  SpawnRules::RandomSource b(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SpawnRules::UniformRange(a, 1, 2), SpawnRules::UniformRange(b, 1, 2));
}

TEST(HumanControlWalk, StaysInItsStretchAndReversesAtTheEnds) {
  HumanControl human;
  human.speedCur = 1;
  float lowest = 0;
  float highest = -10;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    const float before = human.dir;
    human.Walk(1.0f / 60, 1.15f);
    lowest = std::min(lowest, human.XX);
    highest = std::max(highest, human.XX);
    if (human.XX == HumanControl::kRight || human.XX == HumanControl::kLeft) {
      EXPECT_NE(human.dir, before);
    }
  }
  EXPECT_FLOAT_EQ(lowest, HumanControl::kLeft);
  EXPECT_FLOAT_EQ(highest, HumanControl::kRight);
}

TEST(HumanControlWalk, ThrowsBrakeHimAndQuickThrowsKeepHimStopped) {
  HumanControl human;
  human.speedCur = 1;
  human.timeWait = HumanControl::kThrowPause;
  for (int i = 0; i < 12; ++i) human.Walk(1.0f / 60, 1);  // 0.2 s: stopped
  EXPECT_NEAR(human.speedCur, 0, 1e-6);
  for (int throws = 0; throws < 5; ++throws) {
    human.timeWait = HumanControl::kThrowPause;  // a throw every 0.2 s
    const float at = human.XX;
    for (int i = 0; i < 12; ++i) human.Walk(1.0f / 60, 1);
    EXPECT_NEAR(human.XX, at, 1e-5);
  }
  for (int i = 0; i < 60; ++i) human.Walk(1.0f / 60, 1);  // back to full speed within 0.4 s
  EXPECT_FLOAT_EQ(human.speedCur, human.speed);
}

TEST(SlideInput, TravelOnTheReferenceScreen) {
  EXPECT_FLOAT_EQ(SlideInputControl::SlideDelta(375 + 375, 375, 1500), 187.5f);
  SlideInputControl slide;
  slide.OnPointerDown(100);
  slide.OnDrag(160);
  EXPECT_FLOAT_EQ(slide.valueX_delta, 60);
  slide.OnPointerUp();
  EXPECT_FALSE(slide.isDown);
  EXPECT_FLOAT_EQ(slide.valueX_delta, 0);
  slide.OnPointerDown(500);  // the next touch starts from 0 again
  EXPECT_FLOAT_EQ(slide.valueX_delta, 0);
  slide.OnDrag(400);
  EXPECT_FLOAT_EQ(slide.valueX_delta, -100);
}

TEST(ScaleCameraView, VisibleWidthIsTheSameOnEveryScreen) {
  EXPECT_NEAR(ScaleCameraView::HalfHeightFor(1080, 1920), 5.0f, 1e-5);
  EXPECT_NEAR(ScaleCameraView::HalfHeightFor(1080, 2340), 6.09f, 0.005);
  for (auto [w, h] : {std::pair{1080.0f, 1920.0f}, {750.0f, 1334.0f}, {1440.0f, 3200.0f}, {1536.0f, 2048.0f}}) {
    const float halfHeight = ScaleCameraView::HalfHeightFor(w, h);
    EXPECT_NEAR(2 * halfHeight * w / h, 5.625f, 1e-4) << w << "x" << h;
  }
}

}  // namespace
