#include "engine/core/FrameStats.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/App.h"

namespace engine {
namespace {

TEST(FrameStats, PercentilesByNearestRankAndFramesOverBudget) {
  FrameStats stats;
  // 1..100 ms: the 50th, 95th and 99th of a hundred are themselves.
  for (int ms = 100; ms >= 1; --ms) stats.Add(ms / 1000.0);
  const FrameSummary s = stats.Summarise();
  EXPECT_EQ(s.frames, 100);
  EXPECT_NEAR(s.p50Ms, 50, 1e-9);
  EXPECT_NEAR(s.p95Ms, 95, 1e-9);
  EXPECT_NEAR(s.p99Ms, 99, 1e-9);
  EXPECT_NEAR(s.maxMs, 100, 1e-9);
  EXPECT_EQ(s.over16Ms, 84);  // 17..100
}

TEST(FrameStats, EmptyAndSingleFrame) {
  EXPECT_EQ(FrameStats{}.Summarise().maxMs, 0);
  FrameStats one;
  one.Add(0.0042);
  const FrameSummary s = one.Summarise();
  EXPECT_NEAR(s.p50Ms, 4.2, 1e-9);
  EXPECT_NEAR(s.p99Ms, 4.2, 1e-9);
  EXPECT_EQ(s.over16Ms, 0);
}

TEST(FrameStats, LineHasEveryFigureInOrder) {
  FrameSummary s;
  s.p50Ms = 1.234;
  s.p95Ms = 2;
  s.p99Ms = 3;
  s.maxMs = 17.5;
  s.over16Ms = 1;
  EXPECT_EQ(FrameStats::Line(s, 64.25),
            "frame_ms_p50=1.23 frame_ms_p95=2.00 frame_ms_p99=3.00 frame_ms_max=17.50 frames_over_16ms=1 "
            "peak_rss_mb=64.2");
}

TEST(FrameStats, AppMeasuresEachFrameWithoutTheDisplayWait) {
  App app(AppSettings{.headless = true, .logToFile = false});
  std::vector<double> seen;
  app.SetFrameObserver([&seen](double seconds) { seen.push_back(seconds); });
  // A frame that waits 50 ms for the display, as vsync would, is measured without it.
  const int hook = app.AddHook(FramePhase::Present, [&app] { app.NoteWait(0.05); });
  app.RunFrame();
  app.RemoveHook(hook);
  app.RunFrame();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], 0);  // the frame's own work is far below the 50 ms taken off: none left
  EXPECT_GT(seen[1], 0);
  EXPECT_EQ(app.LastFrameWorkSeconds(), seen[1]);
}

}  // namespace
}  // namespace engine
