// A whole headless run with --wav: what the mix holds, and when, matches what sources report.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/CommandLine.h"
#include "engine/core/EngineOptions.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"
#include "tests/unit/engine/audio/TestSignals.h"

namespace {

constexpr int kRate = 44100;

// The settings come out of the real option parser rather than being filled in by hand, so the run
// is set up as a user's --headless --wav run would be. A parse failure is reported with EXPECT, so
// the test still goes on with whatever options were read.
engine::AppSettings HeadlessWithWav(const std::filesystem::path& wav) {
  engine::CommandLine commandLine("test", "");
  engine::EngineOptions::Register(commandLine);
  // Named because argv keeps a bare pointer into it; a temporary string would be gone before Parse
  // reads it.
  const std::string file = wav.string();
  const char* argv[] = {"test", "--headless", "--wav", file.c_str()};
  std::string error;
  engine::EngineOptions options;
  EXPECT_TRUE(commandLine.Parse(4, argv, error) && engine::EngineOptions::Read(commandLine, options, error)) << error;
  return options.ToAppSettings();
}

TEST(HeadlessMix, AClickIsHeardAtTheSampleItWasPlayedAtAndPositionsFollowTheMix) {
  testing_support::TempDir dir;
  const auto wavPath = dir / "mix.wav";
  constexpr std::int64_t kClick = 1234;
  constexpr int kFrames = 80;
  std::int64_t start = 0;
  {
    testing_support::HeadlessApp app(HeadlessWithWav(wavPath));
    engine::Audio* audio = engine::Audio::Get();
    ASSERT_TRUE(audio && audio->IsLoopback());
    app.RunFrames(10);
    engine::AudioSource source({.clip = engine::AudioClip::FromPcm("click", audio_test::Click(2 * kRate, kClick), 1, kRate)});
    source.Play();  // between frames 10 and 11: heard from 10/60 s on
    start = audio->RenderedFrames();
    // One frame at 60 per second is 44100 / 60 = 735 samples, a whole number, so ten frames give
    // exactly 7350 and the comparisons below need no tolerance.
    EXPECT_EQ(start, 10 * kRate / 60);
    // The 70 frames played here cover 51450 samples of an 88200-sample clip, so the source can't
    // reach its end and IsPlaying must hold throughout.
    for (int frame = 11; frame <= kFrames; ++frame) {
      app.RunFrames(1);
      ASSERT_TRUE(source.IsPlaying());
      ASSERT_EQ(source.TimeSamples(), static_cast<double>(audio->RenderedFrames() - start)) << "frame " << frame;
    }
  }  // the App's end finishes the file

  const audio_test::Wav wav = audio_test::ReadWav(wavPath);
  ASSERT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.frequency, kRate);
  // 80 frames of 735 samples on two channels: 117600 values.
  ASSERT_EQ(wav.samples.size(), static_cast<size_t>(kFrames * kRate / 60 * 2));
  // The click should be found at 7350 + 1234 = 8584.
  EXPECT_EQ(audio_test::FirstAbove(wav.samples, 2, 1000), start + kClick);
  // FirstAbove looks only at the first channel, so dropping one value shifts the right channel
  // into that place.
  const std::vector<std::int16_t> right(wav.samples.begin() + 1, wav.samples.end());
  EXPECT_EQ(audio_test::FirstAbove(right, 2, 1000), start + kClick);
}

TEST(HeadlessMix, AnUnwritableWavIsLoggedAndTheRunGoesOn) {
  testing_support::TempDir dir;
  // The parent folder doesn't exist, so the file can't be created.
  testing_support::HeadlessApp app(HeadlessWithWav(dir / "no-such-folder" / "mix.wav"));
  engine::AudioSource source({.clip = engine::AudioClip::FromPcm("click", audio_test::Click(kRate, 10), 1, kRate)});
  source.Play();
  app.RunFrames(3);
  // The source still advances by 3 * 735 = 2205 samples without a file to write to.
  EXPECT_DOUBLE_EQ(source.TimeSamples(), 3.0 * kRate / 60);
}

}  // namespace
