/*
 * Checks MP3 decoding by a round trip: a known signal is encoded in memory, decoded, and compared
 * by length, format and the place of its loudest sample. The 16-bit and float decoders get the
 * same bytes and must agree, both on good songs and on data that must be refused. The last test
 * runs the decoding as a background job, which is polled until done before its clip or error is
 * read, and also destroys jobs early.
 */
#include "engine/audio/Mp3Decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>

#include "engine/audio/Mp3DecodeJob.h"
#include "tests/unit/engine/audio/TestSignals.h"

namespace {

// A quiet tone with a loud click at `click`: the click's place survives lossy coding.
std::vector<std::int16_t> ToneWithClick(std::int64_t frames, std::int64_t click, int channels, int rate) {
  std::vector<std::int16_t> pcm = audio_test::Tone(frames, channels, rate, 440);
  const std::vector<std::int16_t> pulse = audio_test::Click(frames, click, channels);
  for (size_t i = 0; i < pcm.size(); ++i) {
    // The pulse replaces the tone instead of being added to it: 30000 on top of a tone peak of
    // 3000 would exceed the 16-bit limit of 32767.
    if (pulse[i] != 0) pcm[i] = pulse[i];
  }
  return pcm;
}

TEST(Mp3Decoder, DecodesTheWholeSongGaplesslyWithClicksInPlace) {
  struct Case {
    int channels;
    int rate;
    std::int64_t frames;
    std::int64_t click;
  };
  // Lengths that are not whole MP3 frames (1152 samples), clicks at the very start and inside.
  for (const Case& c : {Case{1, 44100, 2 * 44100 + 123, 0}, Case{2, 44100, 88200 + 577, 10000},
                        Case{1, 48000, 60000, 33333}}) {
    SCOPED_TRACE(testing::Message() << c.channels << " ch, " << c.rate << " Hz, click at " << c.click);
    const auto mp3 = audio_test::EncodeMp3(ToneWithClick(c.frames, c.click, c.channels, c.rate), c.channels, c.rate);
    const engine::Mp3DecodeResult result = engine::Mp3Decoder::Decode(mp3, "song");
    ASSERT_NE(result.clip, nullptr) << result.error;
    // An exact match needs the encoder's delay and padding cut off. The first case has 88323
    // samples, which is 76 MP3 frames and 771 samples over, so a decoder that returned whole
    // frames would fail here.
    EXPECT_EQ(result.clip->Samples(), c.frames);
    EXPECT_EQ(result.clip->Channels(), c.channels);
    EXPECT_EQ(result.clip->Frequency(), c.rate);
    const std::vector<std::int16_t> pcm(result.clip->Pcm().begin(), result.clip->Pcm().end());
    // Lossy coding may move the peak slightly, so three samples either way are accepted.
    EXPECT_NEAR(static_cast<double>(audio_test::Peak(pcm, c.channels)), static_cast<double>(c.click), 3);

    // The float decoding (the song builder's checks) is the same audio, sample for sample.
    const engine::Mp3FloatResult floats = engine::Mp3Decoder::DecodeFloat(mp3, "song");
    // Must hold before the loop below, which indexes both buffers by the same i.
    ASSERT_EQ(floats.samples.size(), pcm.size()) << floats.error;
    EXPECT_EQ(floats.channels, c.channels);
    EXPECT_EQ(floats.rate, c.rate);
    double worst = 0;
    for (size_t i = 0; i < pcm.size(); ++i)
      worst = std::max(worst, std::abs(floats.samples[i] * 32768.0 - pcm[i]));
    // Floats span -1 to 1, so scaling by 32768 puts them in 16-bit units; one unit of difference
    // leaves room for rounding.
    EXPECT_LE(worst, 1.0);
  }
}

TEST(Mp3Decoder, DataThatIsNotAnMp3FailsWithAReason) {
  const auto song = audio_test::EncodeMp3(audio_test::Tone(44100, 1, 44100, 440), 1, 44100);
  std::vector<std::uint8_t> noise(64 * 1024);
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(1337);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  const std::string page = "<html><body><h1>404 Not Found</h1></body></html>";

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The last case cuts a valid song to three bytes, less than the four of an MPEG audio frame
  // header, so a good start alone must not be enough. Each case must give both a null clip and a
  // reason, from both decoders.
  for (const Case& c : {Case{"nothing", {}}, Case{"an error page", {page.begin(), page.end()}},
                        Case{"zeros", std::vector<std::uint8_t>(64 * 1024, 0)}, Case{"noise", noise},
                        Case{"only the first bytes", {song.begin(), song.begin() + 3}}}) {
    const engine::Mp3DecodeResult result = engine::Mp3Decoder::Decode(c.bytes, "bad");
    EXPECT_EQ(result.clip, nullptr) << c.what;
    EXPECT_FALSE(result.error.empty()) << c.what;
    const engine::Mp3FloatResult floats = engine::Mp3Decoder::DecodeFloat(c.bytes, "bad");
    EXPECT_TRUE(floats.samples.empty()) << c.what;
    EXPECT_FALSE(floats.error.empty()) << c.what;
  }
}

TEST(Mp3DecodeJob, DecodesOnAWorkerThreadAndCanBeDroppedMidWay) {
  const auto pcm = ToneWithClick(3 * 44100, 5000, 2, 44100);
  // The encoded bytes are shared and const, so the same buffer serves this job and the dropped
  // ones below without being encoded again.
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(audio_test::EncodeMp3(pcm, 2, 44100));

  auto job = engine::Mp3DecodeJob::Start(bytes, "song");
  while (!job->IsDone()) std::this_thread::yield();
  ASSERT_NE(job->Clip(), nullptr) << job->Error();
  EXPECT_NE(job->DecodedOn(), std::this_thread::get_id());
  // A default id stands for no thread. Without this check, a job that never recorded its thread
  // would pass the line above.
  EXPECT_NE(job->DecodedOn(), std::thread::id{});
  EXPECT_EQ(job->Clip()->Samples(), 3 * 44100);

  // Dropped at once: the destructor cancels and waits, and nothing leaks or races.
  for (int i = 0; i < 3; ++i) engine::Mp3DecodeJob::Start(bytes, "dropped").reset();

  // A failed decode must still reach the done state, or the loop below would spin forever.
  auto bad = engine::Mp3DecodeJob::Start(std::make_shared<const std::vector<std::uint8_t>>(100, 0), "bad");
  while (!bad->IsDone()) std::this_thread::yield();
  EXPECT_EQ(bad->Clip(), nullptr);
  EXPECT_FALSE(bad->Error().empty());
}

}  // namespace
