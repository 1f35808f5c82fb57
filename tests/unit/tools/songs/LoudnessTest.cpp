#include <gtest/gtest.h>

#include <cmath>

#include "SignalFixtures.h"
#include "tools/songs/Loudness.h"
#include "tools/songs/Rng.h"

namespace {

TEST(Loudness, SilenceAFullScaleSineAndAPeakBetweenSamples) {
  songs::StereoBuffer quiet = songs_test::Silence(1);
  EXPECT_LE(songs::Loudness::Measure(quiet).integratedLufs, -69);
  // A 1 kHz sine at full scale in both channels reads 0 LUFS on a standard meter (-3 LUFS for one channel).
  songs::StereoBuffer sine;
  for (int i = 0; i < 3 * songs::kSampleRate; ++i) sine.left.push_back(static_cast<float>(std::sin(2 * M_PI * 1000.0 * i / songs::kSampleRate)));
  sine.right = sine.left;
  EXPECT_NEAR(songs::Loudness::Measure(sine).integratedLufs, 0.0, 0.3);
  // A quarter-rate sine sampled 45 degrees off its peaks: every sample is at 0.707 (-3 dBFS),
  // the wave between them reaches 1.0 (0 dBTP).
  songs::StereoBuffer offPeak;
  for (int i = 0; i < songs::kSampleRate; ++i) offPeak.left.push_back(static_cast<float>(std::sin(M_PI / 2 * i + M_PI / 4)));
  offPeak.right = offPeak.left;
  EXPECT_NEAR(songs::Loudness::Measure(offPeak).peakDbfs, -3.0, 0.05);
  EXPECT_NEAR(songs::Loudness::Measure(offPeak).truePeakDbtp, 0.0, 0.3);
}

TEST(Loudness, StereoImageOfSameOpposedAndUnrelatedSides) {
  songs::Rng rng(7);
  songs::StereoBuffer same, opposed, unrelated;
  for (int i = 0; i < 2 * songs::kSampleRate; ++i) {
    const float a = static_cast<float>(rng.Real() - 0.5), b = static_cast<float>(rng.Real() - 0.5);
    same.left.push_back(a), same.right.push_back(a);
    opposed.left.push_back(a), opposed.right.push_back(-a * 0.9f);
    unrelated.left.push_back(a), unrelated.right.push_back(b);
  }
  struct Case {
    const char* what;
    const songs::StereoBuffer& audio;
    double correlation, monoLoss;
  };
  for (const Case& c : {Case{"same", same, 1.0, 0.0}, Case{"unrelated", unrelated, 0.0, 3.0}}) {
    const songs::StereoImage image = songs::Loudness::MeasureStereo(c.audio);
    EXPECT_NEAR(image.correlation, c.correlation, 0.05) << c.what;
    EXPECT_NEAR(image.monoLossDb, c.monoLoss, 0.3) << c.what;
  }
  const songs::StereoImage image = songs::Loudness::MeasureStereo(opposed);
  EXPECT_LT(image.correlation, -0.9);
  EXPECT_GT(image.monoLossDb, 15.0);
}

TEST(Loudness, NormalisingGivesOneLoudnessUnderTheTruePeakCeiling) {
  // A bright chord of struck notes: peaks well over its loudness, as music has.
  songs::StereoBuffer music = songs_test::Silence(6);
  for (int i = 0; i < 20; ++i) songs_test::AddTone(music, 0.25 * i, 220.0 * (1 + i % 5), 0, 0.4);
  for (float gain : {0.1f, 4.0f}) {
    songs::StereoBuffer copy = music;
    for (size_t i = 0; i < copy.Frames(); ++i) {
      copy.left[i] *= gain;
      copy.right[i] *= gain;
    }
    auto r = songs::Loudness::Normalize(copy, -14, -1);
    EXPECT_NEAR(r.integratedLufs, -14, 0.6) << gain;
    EXPECT_LE(r.truePeakDbtp, -0.99) << gain;
  }
}

}  // namespace
