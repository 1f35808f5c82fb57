/*
 * Checks clips made from raw 16-bit samples: the vector counts every channel's values while
 * Samples() counts frames, so 44100 stereo values are 22050 frames, or half a second at 44100 Hz.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

namespace {

TEST(AudioClip, FromPcmGivesFramesAndLength) {
  auto stereo = engine::AudioClip::FromPcm("stereo", std::vector<std::int16_t>(2 * 22050), 2, 44100);
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->Samples(), 22050);
  EXPECT_DOUBLE_EQ(stereo->Length(), 0.5);
  EXPECT_EQ(stereo->Channels(), 2);
  EXPECT_EQ(stereo->Name(), "stereo");

  auto empty = engine::AudioClip::FromPcm("empty", {}, 1, 48000);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Samples(), 0);
  EXPECT_EQ(empty->Length(), 0);
}

TEST(AudioClip, FromPcmRefusesWhatCannotBePlayed) {
  struct Case {
    const char* what;
    size_t samples;
    int channels;
    int frequency;
  };
  // Six samples make one whole six-channel frame, so only the channel count can be refused there;
  // five cannot fill stereo frames.
  for (const Case& c : {Case{"no channels", 4, 0, 44100}, Case{"six channels", 6, 6, 44100},
                        Case{"no rate", 4, 1, 0}, Case{"half a stereo frame", 5, 2, 44100}}) {
    EXPECT_EQ(engine::AudioClip::FromPcm(c.what, std::vector<std::int16_t>(c.samples), c.channels, c.frequency),
              nullptr)
        << c.what;
  }
}

}  // namespace
