/*
 * Checks that chart notes are heard on time in the finished audio, and that the check itself fails
 * when they are not. RenderedSong composes, renders, mixes and charts one song before its tests
 * run, and they share that result through static pointers. RoundTrip sends a delayed copy through
 * MP3 and back, and Check compares its onsets with the undelayed chart times. The last test needs
 * no render: it uses plain tones at known times.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SignalFixtures.h"
#include "SongFixtures.h"
#include "tools/songs/AlignmentCheck.h"
#include "tools/songs/AudioRenderer.h"
#include "tools/songs/Charter.h"
#include "tools/songs/Composer.h"
#include "tools/songs/Loudness.h"
#include "tools/songs/Mixer.h"
#include "tools/songs/Mp3Decoder.h"
#include "tools/songs/Mp3Encoder.h"
#include "tools/songs/OnsetMap.h"
#include "tools/songs/SongPipeline.h"
#include "tools/songs/Style.h"

namespace {

// Set-up hands this path to the renderer, and a failed render stops it, so the RenderedSong tests
// need the file installed here.
constexpr const char* kSoundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// One short song rendered, mixed and charted once for all the tests here.
class RenderedSong : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    auto a = songs::Composer::Compose(songs_test::ShortSong("rock"), error);
    ASSERT_TRUE(a) << error;
    arrangement_ = new songs::Arrangement(*a);
    audio_ = new songs::StereoBuffer;
    songs::RoleStems stems;
    ASSERT_TRUE(songs::AudioRenderer::Render(*a, kSoundfont, 1.0, stems, error)) << error;
    songs::Mixer::Mix(stems, *a, songs::FindStyle("rock")->mix, *audio_);
    // Levelled before charting, so the chart is made from the same samples that RoundTrip later
    // encodes.
    songs::Loudness::Normalize(*audio_, -14, -2);
    songs::Chart chart;
    ASSERT_TRUE(songs::SongPipeline::ChartHeard(*a, *audio_, nullptr, {}, {}, chart, error)) << error;
    times_ = new std::vector<double>;
    // The bands are laid end to end, so the list is not in time order overall and may hold the
    // same time more than once.
    for (const auto& band : chart.bands)
      for (const auto& n : band) times_->push_back(songs::GameSeconds(n.tick, a->microsPerQuarter));
  }
  // Deleting a null pointer does nothing, so this also works when set-up stopped early.
  static void TearDownTestSuite() {
    delete arrangement_;
    delete audio_;
    delete times_;
  }
  // The render delayed by `ms` (silence in front), through the encoder and the decoder.
  static songs::StereoBuffer RoundTrip(double ms) {
    songs::StereoBuffer shifted = *audio_;
    // Rounded down to whole frames: 6 ms becomes 264 frames at 44.1 kHz. With 0 nothing is
    // inserted.
    size_t pad = static_cast<size_t>(ms * songs::kSampleRate / 1000);
    shifted.left.insert(shifted.left.begin(), pad, 0.0f);
    shifted.right.insert(shifted.right.begin(), pad, 0.0f);
    std::vector<uint8_t> mp3;
    std::string error;
    EXPECT_TRUE(songs::Mp3Encoder::Encode(shifted, 4, mp3, error)) << error;
    songs::StereoBuffer decoded;
    EXPECT_TRUE(songs::Mp3Decoder::Decode(mp3, decoded, error)) << error;
    // Extra or missing frames from the codec would move every onset and look like a misaligned
    // chart.
    EXPECT_EQ(decoded.Frames(), shifted.Frames()) << "the MP3 must decode gaplessly";
    return decoded;
  }
  static songs::AlignmentReport Check(const songs::StereoBuffer& audio) {
    return songs::AlignmentCheck::Run(songs::OnsetMap(audio, songs::AlignmentCheck::kHeardRise), *times_);
  }
  static songs::Arrangement* arrangement_;
  static songs::StereoBuffer* audio_;
  static std::vector<double>* times_;
};
songs::Arrangement* RenderedSong::arrangement_ = nullptr;
songs::StereoBuffer* RenderedSong::audio_ = nullptr;
std::vector<double>* RenderedSong::times_ = nullptr;

TEST_F(RenderedSong, EveryChartNoteIsHeardOnTimeInTheDecodedMp3) {
  ASSERT_GT(times_->size(), 20u);
  auto report = Check(RoundTrip(0));
  EXPECT_TRUE(report.Passes()) << report.within10 << "/" << report.notes << " worst " << report.worstOffsetMs;
  EXPECT_EQ(report.within10, report.notes);
  EXPECT_LT(std::fabs(report.medianOffsetMs), 1.5);
}

// At 6 ms the notes can still count as within 10 ms, so the steady bias has to fail the file; 20
// and 60 ms go beyond that window.
TEST_F(RenderedSong, AShiftedFileFailsTheCheck) {
  for (double ms : {6.0, 20.0, 60.0}) {
    auto report = Check(RoundTrip(ms));
    EXPECT_FALSE(report.Passes()) << ms << " ms: " << report.within10 << "/" << report.notes << " median " << report.medianOffsetMs;
  }
}

// A render that slipped off the arrangement's timeline is refused before any chart is made:
// whatever the charter picked would land on the wrong sounds.
TEST_F(RenderedSong, ChartingRefusesARenderOffTheTimeline) {
  songs::StereoBuffer late = *audio_;
  const size_t pad = static_cast<size_t>(0.015 * songs::kSampleRate);
  late.left.insert(late.left.begin(), pad, 0.0f);
  late.right.insert(late.right.begin(), pad, 0.0f);
  songs::Chart chart;
  std::string error;
  EXPECT_FALSE(songs::SongPipeline::ChartHeard(*arrangement_, late, nullptr, {}, {}, chart, error));
  // Looks for the reason as well, so a charting failure of another kind does not pass for this
  // one.
  EXPECT_NE(error.find("timeline"), std::string::npos) << error;
}

// Sound that is opposite in the two channels cancels when they are summed to mono. A loss of 3 dB
// is half the power.
TEST_F(RenderedSong, TheMixKeepsItsCentreInMono) {
  const songs::StereoImage image = songs::Loudness::MeasureStereo(*audio_);
  EXPECT_GE(image.correlation, 0.2);
  EXPECT_LE(image.monoLossDb, 3.0);
}

TEST(AlignmentCheck, CountsEveryNoteAndFailsMissesLateNotesAndBias) {
  songs::StereoBuffer b = songs_test::Silence(12);
  std::vector<double> notes;
  // Forty tones a quarter of a second apart, from 1.0 s to 10.75 s, each with a note exactly at
  // its start.
  for (int i = 0; i < 40; ++i) {
    notes.push_back(1.0 + i * 0.25);
    songs_test::AddTone(b, notes.back(), 660, 0, 0.08);
  }
  const songs::OnsetMap onsets(b);
  struct Case {
    const char* what;
    std::vector<double> times;
    bool passes;
  };
  // With the other notes on time, the missing case has 40 of 41 within 10 ms and must fail, while
  // the late case has 39 of 40 and must pass. The share alone therefore cannot decide: the
  // distance of the worst note has to count.
  std::vector<double> oneMissing = notes, oneLate = notes, allLate = notes;
  oneMissing.push_back(11.5);             // no sound there: it counts as the whole search away
  oneLate[3] += 0.015;                    // 15 ms off: within the 20 ms, outside the 10
  for (double& t : allLate) t -= 0.006;   // every onset 6 ms after its note: a biased file
  const std::vector<Case> cases{{"on time", notes, true}, {"a note with no onset", oneMissing, false},
                                {"one note 15 ms off", oneLate, true}, {"all 6 ms late", allLate, false}};
  for (const Case& c : cases) {
    const songs::AlignmentReport r = songs::AlignmentCheck::Run(onsets, c.times);
    // A note without an onset stays in the total, so the missing case must report 41 notes.
    EXPECT_EQ(r.notes, static_cast<int>(c.times.size())) << c.what;
    EXPECT_EQ(r.Passes(), c.passes) << c.what << ": " << r.within10 << "/" << r.notes << " worst " << r.worstOffsetMs << " median "
                                    << r.medianOffsetMs;
  }
}

}  // namespace
