#include <gtest/gtest.h>

#include <cmath>

#include "SongFixtures.h"
#include "tools/songs/AlignmentCheck.h"
#include "tools/songs/AudioRenderer.h"
#include "tools/songs/Charter.h"
#include "tools/songs/Composer.h"
#include "tools/songs/Loudness.h"
#include "tools/songs/Mp3Decoder.h"
#include "tools/songs/Mp3Encoder.h"

namespace {

constexpr const char* kSoundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// One short song rendered once for all the tests here.
class RenderedSong : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    auto a = songs::Composer::Compose(songs_test::ShortSong("rock"), error);
    ASSERT_TRUE(a) << error;
    arrangement_ = new songs::Arrangement(*a);
    audio_ = new songs::StereoBuffer;
    ASSERT_TRUE(songs::AudioRenderer::Render(*a, kSoundfont, 1.0, *audio_, error)) << error;
    songs::Loudness::Normalize(*audio_, -14, -1);
    songs::Chart chart = songs::Charter::Make(*a);
    times_ = new std::vector<double>;
    for (const auto& band : chart.bands)
      for (const auto& n : band) times_->push_back(songs::GameSeconds(n.tick, a->microsPerQuarter));
  }
  static void TearDownTestSuite() {
    delete arrangement_;
    delete audio_;
    delete times_;
  }
  // The render delayed by `ms` (silence in front), through the encoder and the decoder.
  static songs::StereoBuffer RoundTrip(double ms) {
    songs::StereoBuffer shifted = *audio_;
    size_t pad = static_cast<size_t>(ms * songs::kSampleRate / 1000);
    shifted.left.insert(shifted.left.begin(), pad, 0.0f);
    shifted.right.insert(shifted.right.begin(), pad, 0.0f);
    std::vector<uint8_t> mp3;
    std::string error;
    EXPECT_TRUE(songs::Mp3Encoder::Encode(shifted, 4, mp3, error)) << error;
    songs::StereoBuffer decoded;
    EXPECT_TRUE(songs::Mp3Decoder::Decode(mp3, decoded, error)) << error;
    EXPECT_EQ(decoded.Frames(), shifted.Frames()) << "the MP3 must decode gaplessly";
    return decoded;
  }
  static songs::Arrangement* arrangement_;
  static songs::StereoBuffer* audio_;
  static std::vector<double>* times_;
};
songs::Arrangement* RenderedSong::arrangement_ = nullptr;
songs::StereoBuffer* RenderedSong::audio_ = nullptr;
std::vector<double>* RenderedSong::times_ = nullptr;

TEST_F(RenderedSong, ChartNotesAreHeardOnTimeInTheDecodedMp3) {
  auto report = songs::AlignmentCheck::Run(RoundTrip(0), *times_);
  EXPECT_TRUE(report.Passes(5.0)) << report.matched << "/" << report.notes << " worst " << report.worstOffsetMs;
}

TEST_F(RenderedSong, AShiftedFileFailsTheCheck) {
  for (double ms : {8.0, 20.0, 60.0}) {
    auto report = songs::AlignmentCheck::Run(RoundTrip(ms), *times_);
    EXPECT_FALSE(report.Passes(5.0)) << ms << " ms: " << report.matched << "/" << report.notes << " worst " << report.worstOffsetMs;
  }
}

TEST_F(RenderedSong, NormalisingGivesOneLoudnessWithoutClipping) {
  for (float gain : {0.1f, 4.0f}) {
    songs::StereoBuffer copy = *audio_;
    for (size_t i = 0; i < copy.Frames(); ++i) {
      copy.left[i] *= gain;
      copy.right[i] *= gain;
    }
    auto r = songs::Loudness::Normalize(copy, -14, -1);
    EXPECT_NEAR(r.integratedLufs, -14, 0.6) << gain;
    EXPECT_LE(r.peakDbfs, -0.99) << gain;
  }
}

TEST(Loudness, SilenceAndAFullScaleSine) {
  songs::StereoBuffer quiet;
  quiet.left.assign(songs::kSampleRate, 0.0f);
  quiet.right = quiet.left;
  EXPECT_LE(songs::Loudness::Measure(quiet).integratedLufs, -69);
  // A 1 kHz sine at full scale in both channels reads 0 LUFS on a standard meter (-3 LUFS for one channel).
  songs::StereoBuffer sine;
  for (int i = 0; i < 3 * songs::kSampleRate; ++i) sine.left.push_back(static_cast<float>(std::sin(2 * M_PI * 1000.0 * i / songs::kSampleRate)));
  sine.right = sine.left;
  EXPECT_NEAR(songs::Loudness::Measure(sine).integratedLufs, 0.0, 0.3);
}

}  // namespace
