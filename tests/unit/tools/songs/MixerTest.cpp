/*
 * Mixes synthetic noise stems and measures the outcome, checking the levels between roles, the
 * stereo narrowing and the lift given to a quiet intro. The arrangement and the stems are built
 * separately and must agree: the section boundary at bar 4 has to fall where the stems change
 * level, 8 s in. Expected values are worked out from the mix settings, so changed defaults move
 * the expectations with them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/songs/Loudness.h"
#include "tools/songs/Mixer.h"
#include "tools/songs/Rng.h"

namespace {

// Eight bars at 120 bpm: a four-bar intro, then four bars of verse.
songs::Arrangement TwoSections() {
  songs::Arrangement a;
  a.microsPerQuarter = 500000;
  a.bars = 8;
  // At 500000 microseconds per quarter a bar of four quarters lasts 2 s, so the verse starts at 8
  // s and the song ends at 16 s, the length of the stems.
  a.sections = {{songs::SectionKind::Intro, 0, 4, 1}, {songs::SectionKind::Verse, 4, 4, 2}};
  return a;
}

// Noise stems over 16 s: drums and bass in the middle, chords opposed in phase; every stem
// `introDb` quieter over the intro's 8 s.
songs::RoleStems Stems(double introDb) {
  songs::RoleStems stems;
  // The fixed seed gives the same noise on each call, so stems made with different intro levels
  // differ only in gain.
  songs::Rng rng(3);
  const size_t n = 16 * songs::kSampleRate, intro = 8 * songs::kSampleRate;
  // Decibels to an amplitude factor: -20 gives 0.1 and 0 gives 1.
  const float quiet = static_cast<float>(std::pow(10.0, introDb / 20.0));
  for (songs::MixRole role : {songs::MixRole::Drums, songs::MixRole::Bass, songs::MixRole::Chords}) {
    songs::StereoBuffer& s = stems.Of(role);
    stems.present[static_cast<size_t>(role)] = true;
    for (size_t i = 0; i < n; ++i) {
      const float v = static_cast<float>(rng.Real() - 0.5) * (i < intro ? quiet : 1.0f);
      const float other = static_cast<float>(rng.Real() - 0.5) * (i < intro ? quiet : 1.0f) * 0.2f;
      s.left.push_back(v);
      // The inverted side plus a fifth of unrelated noise gives a correlation near -0.98. The
      // other roles carry the same signal on both sides.
      s.right.push_back(role == songs::MixRole::Chords ? -v + other : v);
    }
  }
  // Silent roles still get full-length buffers, so all stems have the same number of frames.
  for (songs::MixRole role : {songs::MixRole::Lead, songs::MixRole::Counter}) {
    stems.Of(role).left.assign(n, 0.0f);
    stems.Of(role).right.assign(n, 0.0f);
  }
  return stems;
}

TEST(Mixer, NarrowsOpposedStemsAndSetsEachRolesLevel) {
  songs::RoleStems stems = Stems(0);
  songs::MixSettings settings;
  settings.levelsLu = {-4, -8, -6, -6, -11};
  songs::StereoBuffer out;
  const songs::MixReport report = songs::Mixer::Mix(stems, TwoSections(), settings, out);
  EXPECT_LT(report.sideScale[static_cast<size_t>(songs::MixRole::Chords)], 1.0);
  EXPECT_EQ(report.sideScale[static_cast<size_t>(songs::MixRole::Drums)], 1.0);
  // The stem is measured after the mix, so this expects Mix to narrow the caller's stems in place.
  EXPECT_GE(songs::Loudness::MeasureStereo(stems.Of(songs::MixRole::Chords)).correlation, settings.minStemCorrelation - 0.02);
  EXPECT_GE(songs::Loudness::MeasureStereo(out).correlation, 0.4);
  EXPECT_FALSE(report.present[static_cast<size_t>(songs::MixRole::Lead)]) << "a silent stem is no part of the mix";
  // Against the mix, the stems keep the distances the settings ask for.
  const auto& l = report.levelsLu;
  EXPECT_NEAR(l[0] - l[1], 4.0, 0.2);
  EXPECT_NEAR(l[0] - l[2], 2.0, 0.2);
  EXPECT_NEAR(l[0], settings.levelsLu[0], 1.5);
}

TEST(Mixer, RidesAQuietIntroUpToTheSong) {
  const songs::Arrangement song = TwoSections();
  for (double introDb : {-3.0, -20.0}) {
    songs::RoleStems stems = Stems(introDb);
    songs::MixSettings settings;
    songs::StereoBuffer out;
    const songs::MixReport report = songs::Mixer::Mix(stems, song, settings, out);
    const std::vector<double> sections = songs::Mixer::SectionLoudness(out, song);
    ASSERT_EQ(sections.size(), 2u);
    // Both branches run only while the limit lies above 3 and is no more than 20.
    if (introDb > -settings.maxIntroDropLu) {
      EXPECT_EQ(report.introLiftDb, 0.0);
      EXPECT_NEAR(sections[1] - sections[0], -introDb, 0.5);
    } else {
      // Only the excess over the limit is lifted: with a 20 dB drop and a limit of 6, that would
      // be 14 dB.
      EXPECT_NEAR(report.introLiftDb, -introDb - settings.maxIntroDropLu, 0.5);
      EXPECT_LE(sections[1] - sections[0], settings.maxIntroDropLu + 0.5);
    }
  }
}

}  // namespace
