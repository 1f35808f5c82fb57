// The song clock the spawner reads from the sound manager's channel 0, on the loop-back
// device: every fixed step sees the song at its own time, not at the frame's, which on
// 1/60 s frames and 0.02 s steps differ by up to a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/wiring/SoundManagerMusic.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "tests/unit/audio/SoundManagerFixture.h"

namespace {

struct Reading {
  double time = 0;  // game time since the song started
  double position = 0;
};

class SoundManagerMusicTest : public audio_test::SoundManagerFixture {
 protected:
  // Plays the song between two frames; reads the device once a frame and the clock at
  // every fixed step.
  void PlayAndRead(float pitch, int frames) {
    app::SoundManagerMusic music;
    manager->loadedMp3 = audio_test::Silence("song", 20);
    Frames(3);
    music.Play(false);
    music.SetPitch(pitch);
    const double start = engine::Time::frameTime();
    device = {{0, 0}};
    steps.clear();
    const int stepHook = app->App().AddHook(engine::FramePhase::PhysicsStep, [&] {
      steps.push_back({engine::Time::time() - start, music.Position()});
    });
    const int frameHook = app->App().AddHook(engine::FramePhase::AfterUpdate, [&] {
      device.push_back({engine::Time::frameTime() - start, Channel(0).Time()});
    });
    Frames(frames);
    app->App().RemoveHook(stepHook);
    app->App().RemoveHook(frameHook);
  }

  // The song between two device readings, which come a frame apart.
  [[nodiscard]] double DeviceAt(double time) const {
    const auto after = std::lower_bound(device.begin(), device.end(), time,
                                        [](const Reading& r, double t) { return r.time < t; });
    if (after == device.begin() || after == device.end()) return -1;
    const auto before = after - 1;
    const double f = (time - before->time) / (after->time - before->time);
    return before->position + f * (after->position - before->position);
  }

  std::vector<Reading> device;
  std::vector<Reading> steps;
};

TEST_F(SoundManagerMusicTest, EveryFixedStepSeesTheSongAtItsOwnTime) {
  PlayAndRead(1, 150);
  ASSERT_GT(steps.size(), 100u);
  for (const Reading& step : steps) {
    EXPECT_NEAR(step.position, step.time, 1e-5);
    EXPECT_NEAR(step.position, DeviceAt(step.time), 1e-5);
  }
}

TEST_F(SoundManagerMusicTest, AtAPitchTheStepsFollowTheDevice) {
  // The device plays a pitch to its own precision (1.15 is not exact), so the clock follows
  // its readings rather than game time × pitch.
  PlayAndRead(1.15f, 150);
  ASSERT_GT(steps.size(), 100u);
  for (const Reading& step : steps) EXPECT_NEAR(step.position, DeviceAt(step.time), 1e-5);
}

TEST_F(SoundManagerMusicTest, OnlyASongThatPlayedOutHasEnded) {
  app::SoundManagerMusic music;
  manager->loadedMp3 = audio_test::Silence("song", 1);
  EXPECT_FALSE(music.Ended()) << "nothing was played yet";
  music.Play(false);
  Frames(30);
  EXPECT_FALSE(music.Ended());
  music.Pause(0);
  Frames(60);
  EXPECT_FALSE(music.Ended()) << "a paused song is not over";
  music.Play(false);
  Frames(90);
  EXPECT_TRUE(music.Ended());
  music.Stop();
  EXPECT_FALSE(music.Ended()) << "a song stopped on purpose did not end by itself";
}

}  // namespace
