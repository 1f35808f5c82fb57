// The heard position on a sound card, against a model of a mixer that moves a source's
// offset once per 1024-frame update and keeps a buffer ahead of the speaker.
#include "engine/audio/HeardPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr double kRate = 44100;
constexpr double kPeriod = 1024;   // frames per mixer update
constexpr double kBuffer = 2048;   // frames mixed ahead of the speaker

struct Mixer {
  double startTime = 100;
  bool reportsLatency = true;
  double length = 1e9;
  bool loop = false;

  double Played(double now) const { return (now - startTime) * kRate; }
  // The mixer has mixed whole updates up to a buffer ahead of what is played.
  engine::HeardPositionInput Read(double now) const {
    const double mixed = std::floor((Played(now) + kBuffer) / kPeriod) * kPeriod;
    engine::HeardPositionInput in;
    in.offset = loop ? std::fmod(mixed, length) : mixed;
    in.latency = reportsLatency ? (mixed - Played(now)) / kRate : 0;
    in.now = now;
    in.rate = kRate;
    in.length = length;
    in.loop = loop;
    return in;
  }
};

// Frames of about 1/60 s with scheduling jitter.
std::vector<double> FrameTimes(double from, int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-0.002, 0.002);
  std::vector<double> times;
  for (int i = 0; i < count; ++i) times.push_back(from + i / 60.0 + jitter(random));
  return times;
}

TEST(HeardPosition, FollowsTheSpeakerSmoothlyAndNeverRunsBackwards) {
  struct Case {
    const char* what;
    bool reportsLatency;
    double tolerance;  // frames from the truth once settled
  };
  for (const Case& c : {Case{"latency reported", true, 0.002 * kRate}, Case{"no latency report", false, kBuffer + kPeriod}}) {
    SCOPED_TRACE(c.what);
    Mixer mixer;
    mixer.reportsLatency = c.reportsLatency;
    engine::HeardPosition heard;
    double last = -1;
    const auto times = FrameTimes(mixer.startTime + 0.001, 600);
    for (size_t i = 0; i < times.size(); ++i) {
      const double position = heard.Update(mixer.Read(times[i]));
      ASSERT_GE(position, last) << "frame " << i;
      if (i > 0 && c.reportsLatency) {
        // Smooth: each frame moves about as far as the frame lasted.
        const double expected = (times[i] - times[i - 1]) * kRate;
        ASSERT_NEAR(position - last, expected, 0.5 * expected) << "frame " << i;
      }
      if (i > 60) {
        ASSERT_NEAR(position, mixer.Played(times[i]), c.tolerance) << "frame " << i;
      }
      last = position;
    }
  }
}

TEST(HeardPosition, PauseHoldsAndResumingNeverStepsBack) {
  Mixer mixer;
  engine::HeardPosition heard;
  double last = 0;
  auto check = [&](const engine::HeardPositionInput& in) {
    const double position = heard.Update(in);
    EXPECT_GE(position, last);
    last = position;
    return position;
  };
  for (double now : FrameTimes(mixer.startTime + 0.001, 120)) check(mixer.Read(now));

  // Paused: the offset stays where the mixer stopped; the position holds there.
  const double pausedAt = mixer.startTime + 2.01;
  engine::HeardPositionInput paused = mixer.Read(pausedAt);
  paused.paused = true;
  const double held = check(paused);
  EXPECT_DOUBLE_EQ(held, paused.offset);
  for (double now : FrameTimes(pausedAt + 0.02, 60)) {
    paused.now = now;
    EXPECT_DOUBLE_EQ(check(paused), held);
  }
  // Resumed one second later: the speaker picks up what was mixed before the pause.
  const double resumedAt = pausedAt + 1.0;
  mixer.startTime = resumedAt - (paused.offset - kBuffer) / kRate;
  for (double now : FrameTimes(resumedAt, 120)) check(mixer.Read(now));
  EXPECT_NEAR(last, mixer.Played(resumedAt + 119 / 60.0), 0.003 * kRate);
}

TEST(HeardPosition, LoopsWrapAndJumpsAreTakenAtOnce) {
  Mixer mixer;
  mixer.length = 3 * kRate;
  mixer.loop = true;
  engine::HeardPosition heard;
  double previous = 0;
  int wraps = 0;
  for (double now : FrameTimes(mixer.startTime + 0.001, 600)) {
    const double position = heard.Update(mixer.Read(now));
    ASSERT_LT(position, mixer.length);
    if (position < previous) ++wraps;
    previous = position;
  }
  EXPECT_EQ(wraps, 3);  // 10 s of a 3 s loop

  // After a stall the device is far behind the estimate: the estimate waits, never rewinds.
  Mixer stalled;
  engine::HeardPosition held;
  double before = 0;
  for (double now : FrameTimes(stalled.startTime + 0.001, 120)) before = held.Update(stalled.Read(now));
  stalled.startTime += 0.5;  // the speaker lost half a second
  const double now = stalled.startTime + 2.0 + 0.02;
  EXPECT_GE(held.Update(stalled.Read(now)), before);
  // A forward jump (the game moved the source) lands at once.
  held.Reset();
  engine::HeardPositionInput jump = stalled.Read(now);
  jump.offset += 10 * kRate;
  EXPECT_NEAR(held.Update(jump), stalled.Played(now) + 10 * kRate, 1);
}

}  // namespace
