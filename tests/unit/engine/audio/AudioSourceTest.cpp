// Sources on the loop-back device, driven by the simulated clock: positions are exact.
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/Audio.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kRate = 44100;
constexpr std::int64_t kFramePerTick = kRate / 60;  // 735 output frames per 1/60 s frame

std::shared_ptr<engine::AudioClip> Silence(std::int64_t frames, int channels = 1) {
  return engine::AudioClip::FromPcm("silence", std::vector<std::int16_t>(static_cast<size_t>(frames * channels)),
                                    channels, kRate);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  testing_support::HeadlessApp app;
};

TEST_F(AudioSourceTest, HeadlessUsesTheLoopbackDeviceAtTheSongRate) {
  engine::Audio* audio = engine::Audio::Get();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->IsLoopback());
  EXPECT_EQ(audio->Frequency(), kRate);
  EXPECT_EQ(engine::Audio::Get(), audio);
}

TEST_F(AudioSourceTest, PositionAdvancesByFrameTimeTimesPitch) {
  for (const float pitch : {1.0f, 0.5f, 1.5f, 2.0f}) {
    engine::AudioSource source({.clip = Silence(10 * kRate), .pitch = pitch});
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    for (int frame = 1; frame <= 30; ++frame) {
      app.RunFrames(1);
      ASSERT_DOUBLE_EQ(source.TimeSamples(), frame * kFramePerTick * pitch) << "pitch " << pitch << " frame " << frame;
    }
    EXPECT_DOUBLE_EQ(source.Time(), 30.0 / 60.0 * pitch);
  }
}

TEST_F(AudioSourceTest, FramesThatAreNotWholeSamplesCarryTheFraction) {
  // 1/59 s is 747.46 samples: the mix and the position follow the clock, not a rounded frame.
  app.App().GetClock().SetSimulatedFrameTime(1.0 / 59.0);
  engine::AudioSource source({.clip = Silence(10 * kRate)});
  source.Play();
  const std::int64_t start = engine::Audio::Get()->RenderedFrames();
  for (int frame = 1; frame <= 118; ++frame) {
    app.RunFrames(1);
    const double due = std::floor(app.App().GetClock().UnscaledTime() * kRate + 1e-6);
    ASSERT_EQ(engine::Audio::Get()->RenderedFrames(), static_cast<std::int64_t>(due));
    ASSERT_DOUBLE_EQ(source.TimeSamples(), due - static_cast<double>(start));
  }
  EXPECT_DOUBLE_EQ(source.TimeSamples(), 2.0 * kRate);
}

TEST_F(AudioSourceTest, PauseHoldsUnpauseResumesStopRewinds) {
  engine::AudioSource source({.clip = Silence(10 * kRate)});
  source.Play();
  app.RunFrames(10);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  app.RunFrames(10);
  EXPECT_DOUBLE_EQ(source.TimeSamples(), 10 * kFramePerTick);
  source.UnPause();
  app.RunFrames(5);
  EXPECT_DOUBLE_EQ(source.TimeSamples(), 15 * kFramePerTick);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0);
  source.Play();
  app.RunFrames(1);
  EXPECT_DOUBLE_EQ(source.TimeSamples(), kFramePerTick);
  source.Pause();
  source.Play();  // a paused source played again starts over
  app.RunFrames(2);
  EXPECT_DOUBLE_EQ(source.TimeSamples(), 2 * kFramePerTick);
}

TEST_F(AudioSourceTest, SetTimeMovesAPlayingSourceAndPlacesTheStartOfAStoppedOne) {
  engine::AudioSource source({.clip = Silence(10 * kRate)});
  source.SetTime(2.5);
  EXPECT_DOUBLE_EQ(source.Time(), 2.5);
  source.Play();
  app.RunFrames(6);
  EXPECT_DOUBLE_EQ(source.TimeSamples(), 2.5 * kRate + 6 * kFramePerTick);

  source.SetTime(1.0);
  EXPECT_DOUBLE_EQ(source.Time(), 1.0);
  app.RunFrames(60);
  EXPECT_DOUBLE_EQ(source.Time(), 2.0);

  source.SetTime(-3);  // clamped into the clip
  EXPECT_EQ(source.TimeSamples(), 0);
  source.SetTime(99);
  EXPECT_DOUBLE_EQ(source.TimeSamples(), 10 * kRate - 1);
}

TEST_F(AudioSourceTest, LoopWrapsAndAOneShotEndsStopped) {
  engine::AudioSource looping({.clip = Silence(1000), .loop = true});
  engine::AudioSource once({.clip = Silence(1000)});
  looping.Play();
  once.Play();
  app.RunFrames(2);  // 1470 frames
  EXPECT_TRUE(looping.IsPlaying());
  EXPECT_DOUBLE_EQ(looping.TimeSamples(), 470);
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_EQ(once.Time(), 0);

  looping.SetLoop(false);  // plays out the current pass, then stops
  app.RunFrames(1);
  EXPECT_FALSE(looping.IsPlaying());
}

TEST_F(AudioSourceTest, SettingsAreKeptAndClamped) {
  engine::AudioSource source;
  EXPECT_EQ(source.Clip(), nullptr);
  source.Play();  // nothing to play
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0);

  source.SetVolume(1.7f);
  EXPECT_EQ(source.Volume(), 1.0f);
  source.SetVolume(-1);
  EXPECT_EQ(source.Volume(), 0.0f);
  source.SetPitch(0);
  EXPECT_GT(source.Pitch(), 0.0f);

  auto clip = Silence(kRate, 2);
  source.SetClip(clip);
  source.Play();
  app.RunFrames(3);
  source.SetClip(Silence(kRate));  // a new clip stops the source
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0);
}

TEST(AudioSourceLifetime, SourcesAndClipsMayOutliveTheApp) {
  std::shared_ptr<engine::AudioClip> clip = Silence(kRate);
  std::optional<engine::AudioSource> source;
  {
    testing_support::HeadlessApp app;
    source.emplace(engine::AudioSourceSettings{.clip = clip});
    source->Play();
    app.RunFrames(2);
  }
  // The device is gone: the source is silent and stopped, and nothing crashes.
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  source->SetTime(0.5);
  source.reset();

  // A second App plays the same clip on its own device.
  testing_support::HeadlessApp next;
  engine::AudioSource again({.clip = clip});
  again.Play();
  next.RunFrames(1);
  EXPECT_DOUBLE_EQ(again.TimeSamples(), kFramePerTick);
}

}  // namespace

// Tests never use a real sound card: OpenAL's null output stands in for one. Set before any
// OpenAL call of this program (OpenAL reads it once), in case the runner's environment lacks it.
[[maybe_unused]] const int kNullOutput = setenv("ALSOFT_DRIVERS", "null", 0);

// A sound card on the real clock (OpenAL's null output in tests): the heard position never
// runs backwards. (Its smoothness between mixer updates is pinned by HeardPositionTest.)
TEST(AudioSourceOnOutputDevice, PositionNeverRunsBackwards) {
  testing_support::TempDir dataDir;
  engine::AppSettings settings;
  settings.dataDir = dataDir.Path();
  engine::App app(settings);
  engine::Audio* audio = engine::Audio::Get();
  ASSERT_NE(audio, nullptr);
  if (audio->IsLoopback()) GTEST_SKIP() << "no OpenAL output device here (not even the null one)";
  engine::AudioSource source({.clip = Silence(5 * kRate)});
  source.Play();
  double last = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < end) {
    const double now = source.Time();
    ASSERT_GE(now, last);
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_GT(last, 0);
}
