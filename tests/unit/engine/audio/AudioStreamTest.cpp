// A song streamed from its MP3 plays exactly as its whole decoded clip did: the same
// positions frame by frame and the same mix, through pitch changes, a pause, a seek and a
// loop; and it ends where the clip ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mp3Decoder.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"
#include "tests/unit/engine/audio/TestSignals.h"

namespace {

constexpr int kRate = 44100;

struct Played {
  std::vector<double> positions;  // TimeSamples() after every frame
  std::vector<bool> playing;
  std::vector<std::int16_t> mix;  // the whole loop-back output
};

// Plays `clip` through `script` (called before each frame with its number) for `frames`.
Played Play(const std::shared_ptr<engine::AudioClip>& clip, int frames,
            const std::function<void(int, engine::AudioSource&)>& script) {
  testing_support::TempDir dir;
  Played out;
  {
    engine::AppSettings settings{.headless = true, .logToFile = false, .wavOutput = dir / "mix.wav"};
    testing_support::HeadlessApp app(settings);
    engine::AudioSource source({.clip = clip});
    for (int frame = 0; frame < frames; ++frame) {
      script(frame, source);
      app.RunFrames(1);
      out.positions.push_back(source.TimeSamples());
      out.playing.push_back(source.IsPlaying());
    }
  }
  out.mix = audio_test::ReadWav(dir / "mix.wav").samples;
  return out;
}

class AudioStreams : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Three seconds of a tone with clicks, stereo: long enough for many stream chunks.
    std::vector<std::int16_t> pcm = audio_test::Tone(3 * kRate, 2, kRate, 440);
    for (const std::int64_t at : {0, 20000, 70001, 131000}) {
      const std::vector<std::int16_t> click = audio_test::Click(3 * kRate, at, 2);
      for (size_t i = 0; i < pcm.size(); ++i) {
        if (click[i] != 0) pcm[i] = click[i];
      }
    }
    mp3_ = std::make_shared<const std::vector<std::uint8_t>>(audio_test::EncodeMp3(pcm, 2, kRate));
  }

  static std::shared_ptr<engine::AudioClip> Whole() {
    auto decoded = engine::Mp3Decoder::Decode(*mp3_, "song");
    EXPECT_NE(decoded.clip, nullptr) << decoded.error;
    return decoded.clip;
  }
  static std::shared_ptr<engine::AudioClip> Streamed() {
    auto opened = engine::Mp3Decoder::Open(mp3_, "song");
    EXPECT_NE(opened.clip, nullptr) << opened.error;
    return opened.clip;
  }

  // `fades`: output frames where a play from the middle fades in (OpenAL ramps a whole clip
  // over one mix, the stream over its own kFadeFrames): both quiet there, not equal.
  static void ExpectSame(const Played& whole, const Played& streamed, std::vector<std::int64_t> fades = {}) {
    ASSERT_EQ(whole.positions.size(), streamed.positions.size());
    for (size_t i = 0; i < whole.positions.size(); ++i) {
      ASSERT_EQ(whole.positions[i], streamed.positions[i]) << "frame " << i;
      ASSERT_EQ(whole.playing[i], streamed.playing[i]) << "frame " << i;
    }
    ASSERT_EQ(whole.mix.size(), streamed.mix.size());
    size_t differing = 0;
    for (size_t i = 0; i < whole.mix.size(); ++i) {
      const auto frame = static_cast<std::int64_t>(i / 2);
      const bool fading = std::any_of(fades.begin(), fades.end(), [&](std::int64_t at) { return frame >= at && frame < at + kRate / 60; });
      if (fading) {
        EXPECT_LE(std::abs(streamed.mix[i]), std::abs(static_cast<int>(3000 * (frame - fades.front() + 1) / 512.0)) + 2);
        continue;
      }
      differing += whole.mix[i] != streamed.mix[i];
    }
    EXPECT_EQ(differing, 0u);
  }

  static inline std::shared_ptr<const std::vector<std::uint8_t>> mp3_;
};

TEST_F(AudioStreams, OpenLearnsTheWholeClipsLengthAndKeepsNoSamples) {
  const auto whole = Whole();
  const auto streamed = Streamed();
  ASSERT_TRUE(whole && streamed);
  EXPECT_TRUE(streamed->Streamed());
  EXPECT_EQ(streamed->Samples(), whole->Samples());
  EXPECT_EQ(streamed->Samples(), 3 * kRate);
  EXPECT_TRUE(streamed->Pcm().empty());
  EXPECT_EQ(streamed->EncodedBytes(), mp3_);  // the very bytes, not a copy
}

TEST_F(AudioStreams, PitchPauseSeekAndLoopPlayAsTheWholeClip) {
  const auto script = [](int frame, engine::AudioSource& source) {
    if (frame == 3) {
      source.SetLoop(true);
      source.Play();
    }
    if (frame == 40) source.SetPitch(1.25f);
    if (frame == 70) source.Pause();
    if (frame == 80) source.UnPause();
    if (frame == 100) source.SetTimeSamples(5 * kRate / 2);  // half a second before the end
    if (frame == 110) source.SetPitch(1);
    if (frame == 200) source.SetTimeSamples(kRate);
    if (frame == 230) source.Pause();
    if (frame == 232) source.SetTimeSamples(2 * kRate);  // a seek while paused stays paused
    if (frame == 240) source.UnPause();
  };
  ExpectSame(Play(Whole(), 330, script), Play(Streamed(), 330, script));
}

TEST_F(AudioStreams, AClipThatEndsStopsAtTheSameFrameAndRestartsFromItsStart) {
  const auto script = [](int frame, engine::AudioSource& source) {
    if (frame == 1) {
      source.SetTime(2.0);  // set while stopped: the next Play starts there
      source.Play();
    }
    if (frame == 120) source.Play();
    if (frame == 150) source.Stop();
    if (frame == 160) source.Play();
  };
  const Played streamed = Play(Streamed(), 200, script);
  ExpectSame(Play(Whole(), 200, script), streamed, {kRate / 60});  // played from 2 s after frame 1
  EXPECT_FALSE(streamed.playing[100]);  // over after its last second
  EXPECT_EQ(streamed.positions[100], 0);
}

}  // namespace
