// When a run's balls are seen to land: drawn at frames of 1/144 s, a ball crosses the catch
// height in the frame its note falls in, and the audio offset moves every launch by exactly
// its amount on the song clock.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "game/PlayerSettings.h"
#include "gameplay/CourtLayout.h"
#include "tests/integration/gameplay/CourtFixture.h"

namespace {

using State = GameControl::GameState;

// Notes on no particular grid, so launches fall at every phase of the 0.02 s step; one at
// the travel time itself leaves as the song starts.
std::vector<float> OffGridTimes() {
  std::vector<float> times{1.54f};
  for (float t = 2.013f; t < 9; t += 0.377f) times.push_back(t);
  return times;
}

class LaunchTiming : public CourtFixture {
 protected:
  struct Seen {
    engine::Ref<engine::GameObject> ball;
    BallCreatorControl::Launch launch;
    float drawnY = 0;
    double crossedAt = -1;  // song position of the first frame drawn at or below the height
  };

  // Notes every launch (after the report and the bot).
  void WatchLaunches() {
    auto previous = spawner->onLaunch;
    spawner->onLaunch = [this, previous](const BallCreatorControl::Launch& launch) {
      if (previous) previous(launch);
      seen.push_back({launch.ball, launch, launch.position.y});
    };
  }

  bool RunUntilEnd(double seconds, double frameSeconds) {
    app.App().GetClock().SetSimulatedFrameTime(frameSeconds);
    const auto frames = static_cast<int>(seconds / frameSeconds);
    for (int i = 0; i < frames && hub->stateCur != State::End; ++i) app.RunFrames(1);
    return hub->stateCur == State::End;
  }

  std::vector<Seen> seen;
};

TEST_F(LaunchTiming, BallsAreDrawnCrossingTheCatchHeightInTheFrameOfTheirNote) {
  constexpr double kFrame = 1.0 / 144;
  // What the frame shows, after the bodies have been placed between their last two steps.
  const int hook = app.App().AddHook(engine::FramePhase::Draw, [this] {
    const double song = spawner->Music().Position();
    for (Seen& s : seen) {
      if (s.crossedAt >= 0 || !s.ball) continue;
      const float y = s.ball->GetTransform().Position().y;
      if (s.drawnY > CourtLayout::kCatchHeight && y <= CourtLayout::kCatchHeight) s.crossedAt = song;
      s.drawnY = y;
    }
  });
  const auto times = OffGridTimes();
  StartRun(NotesAt(times), BotSettings{.kind = BotKind::Perfect});
  WatchLaunches();
  ASSERT_TRUE(RunUntilEnd(times.back() + 12, kFrame));
  app.App().RemoveHook(hook);

  ASSERT_EQ(seen.size(), times.size());
  for (const Seen& s : seen) {
    ASSERT_GE(s.crossedAt, 0) << "note " << s.launch.noteTime;
    // The frame that first shows it at the height is the first frame at or after its note.
    EXPECT_GE(s.crossedAt - s.launch.noteTime, -1e-4) << "drawn early, note " << s.launch.noteTime;
    EXPECT_LT(s.crossedAt - s.launch.noteTime, kFrame + 1e-4) << "drawn late, note " << s.launch.noteTime;
  }
  EXPECT_EQ(basket->ballCount, static_cast<int>(times.size())) << report->SummaryLine();
}

class AudioOffsetRun : public LaunchTiming, public ::testing::WithParamInterface<int> {};

TEST_P(AudioOffsetRun, MovesEveryLaunchByItsAmountOnTheSongClock) {
  const int offsetMs = GetParam();
  PlayerSettings().SetAudioOffsetMs(offsetMs);
  const auto times = OffGridTimes();
  StartRun(NotesAt(times), BotSettings{.kind = BotKind::Perfect});
  WatchLaunches();
  ASSERT_TRUE(RunUntilEnd(times.back() + 12, 1.0 / 60));

  ASSERT_EQ(seen.size(), times.size());
  const float offset = static_cast<float>(offsetMs) / 1000.0f;
  for (const Seen& s : seen) {
    // Where on the song the ball left, had launches not waited for a step.
    const float idealLaunch = s.launch.musicTime - s.launch.lateness;
    EXPECT_NEAR(idealLaunch - (s.launch.noteTime - spawner->timetravel), offset, 1e-4) << "note " << s.launch.noteTime;
  }
  // And each comes down that much after its note, caught.
  EXPECT_LE(report->arrivalMaxMs, 2) << report->SummaryLine();
  EXPECT_EQ(basket->ballCount, static_cast<int>(times.size())) << report->SummaryLine();
}

INSTANTIATE_TEST_SUITE_P(Offsets, AudioOffsetRun, ::testing::Values(0, 120, -80, 300, -300),
                         [](const auto& info) {
                           return (info.param < 0 ? "minus" : "plus") + std::to_string(std::abs(info.param)) + "ms";
                         });

}  // namespace
