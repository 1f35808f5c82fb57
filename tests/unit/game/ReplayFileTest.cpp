// The replay file: a run comes back exactly as it was written, and every kind of bad file is
// refused with a sentence that says what is wrong with it.
#include "game/ReplayFile.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// Fills the replay with fixed values of many kinds: negative and fractional numbers, held keys,
// and pointer, key and wheel events. A field lost or swapped in the file then shows up in the
// comparison.
Replay SampleRun() {
  Replay replay;
  replay.seed = 0xFEEDFACE12345678ull;
  replay.song = 17;
  replay.songFile = "Song17";
  // Gives neighbouring bytes different values (0, 7, 14, ...), so a shifted or shortened copy
  // cannot compare equal; the cast keeps the low eight bits.
  for (std::size_t i = 0; i < replay.content.size(); ++i) replay.content[i] = static_cast<std::uint8_t>(i * 7);
  replay.player = "human";
  replay.declinesRevive = true;
  replay.recordedAt = 1767000000;
  replay.score = 4210;
  replay.court = {0.75f, -1.2f, -1, 0.5f, 0, 2.1f, 2.3f, 61.5f, 1, 0, 1, 375, 12.5f, 1, 0};
  replay.tape.fixedPhase = 0.0133333;
  replay.tape.held = {.keys = {engine::Key::Right}, .pointer = true, .pointerPosition = {375, 900}};
  const double frame = 1.0 / 60.0;
  // Most of the fifty frames stay identical and without events, which is what the size limit in
  // the round-trip test relies on; the lines below alter only a few.
  for (int i = 0; i < 50; ++i) replay.tape.frames.push_back({.realSeconds = frame});
  replay.tape.frames[3].realSeconds = 0.0211;  // a slow frame in a window
  replay.tape.frames[4].input.pointers = {{engine::PointerPhase::Down, 1, {375, 900}},
                                          {engine::PointerPhase::Move, 1, {377.5f, 900}}};
  replay.tape.frames[9].input.keys = {{engine::Key::Escape, true, false}, {engine::Key::Left, false, true}};
  replay.tape.frames[10].input.wheels = {{{100, 200}, {0, -1.5f}}};
  // An event on the last frame checks that the tape is read right up to its end.
  replay.tape.frames[49].input.pointers = {{engine::PointerPhase::Cancel, 0, {0, 1334}}};
  // Two neighbouring frames are paused, so the flag has to hold for a stretch and then go back.
  replay.tape.frames[20].applicationPaused = replay.tape.frames[21].applicationPaused = true;
  // The positions may run backwards, here from 12.25 to 0.5, and must come back in that order.
  replay.songClock = {0, 0.02f, 0.04f, 12.25f, 0.5f};
  return replay;
}

// Cuts off the 12 bytes before the payload and the 32 after it, leaving what Seal takes to build a
// file again. The file must have at least 44 bytes, or the two iterators would cross.
std::vector<std::uint8_t> Payload(const std::vector<std::uint8_t>& file) {
  return {file.begin() + 12, file.end() - 32};
}

TEST(ReplayFile, ARunComesBackExactlyAndStaysSmall) {
  const Replay run = SampleRun();
  const std::vector<std::uint8_t> bytes = ReplayFile::Encode(run);
  const ReplayFile::Decoded decoded = ReplayFile::Decode(bytes);
  ASSERT_TRUE(decoded.replay) << decoded.error;
  // Compares the whole replay for equality, so floats must survive without any rounding.
  EXPECT_EQ(*decoded.replay, run);
  // Frames of the same length and without events cost one byte each.
  EXPECT_LT(bytes.size(), 400u);

  testing_support::TempDir dir;
  // The folder "a" does not exist yet, so Save has to create it. An empty string means success.
  ASSERT_EQ(ReplayFile::Save(dir / "a" / "run.replay", run), "");
  const ReplayFile::Decoded loaded = ReplayFile::Load(dir / "a" / "run.replay");
  ASSERT_TRUE(loaded.replay) << loaded.error;
  EXPECT_EQ(*loaded.replay, run);
}

TEST(ReplayFile, BadFilesAreRefusedWithTheReason) {
  const std::vector<std::uint8_t> good = ReplayFile::Encode(SampleRun());
  std::vector<std::uint8_t> flipped = good;
  // Changes one bit in the middle and leaves the length alone, so the size checks pass and the
  // checksum has to catch it.
  flipped[good.size() / 2] ^= 0x40;
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  const std::vector<std::uint8_t> garbage{'<', 'h', 't', 'm', 'l', '>', 0, 1, 2, 3, 4, 5, 6, 7};
  // A frame count far beyond what the payload could hold, sealed with a good checksum.
  Replay bare;
  bare.song = 0;
  // This run has no frames and no song clock entries, so its payload ends in two one-byte counts.
  // Overwriting the first of them announces 127 frames with a single byte left to read.
  std::vector<std::uint8_t> hugeCount = Payload(ReplayFile::Encode(bare));
  hugeCount[hugeCount.size() - 2] = 0x7F;  // the tape's frame count, just before the song clock's

  // Each case pairs the bytes with a fragment of the expected message. The cases built with Seal
  // carry a matching checksum, so decoding gets past that check and must refuse them for their
  // version or their contents.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"empty", {}, "is not a replay file"},
      {"garbage", garbage, "is not a replay file"},
      {"header only", {good.begin(), good.begin() + 8}, "is cut short"},
      {"truncated", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}, "is cut short"},
      {"one byte short", {good.begin(), good.end() - 1}, "is cut short"},
      {"bytes after the end", longer, "bytes after its end"},
      {"another version", ReplayFile::Seal(Payload(good), 2), "is a version 2 replay; this game plays version 1"},
      {"a flipped bit", flipped, "its checksum does not match"},
      {"a sealed but broken payload", ReplayFile::Seal({good.begin() + 12, good.begin() + 40}), "is damaged ("},
      {"a count larger than the file", ReplayFile::Seal(hugeCount), "larger than the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayFile::Decoded decoded = ReplayFile::Decode(c.bytes);
    EXPECT_FALSE(decoded.replay);
    EXPECT_NE(decoded.error.find(c.says), std::string::npos) << decoded.error;
  }

  const ReplayFile::Decoded missing = ReplayFile::Load("/nonexistent/run.replay");
  EXPECT_FALSE(missing.replay);
  // Position 0 means the message has to begin with these words, not merely contain them.
  EXPECT_EQ(missing.error.find("cannot be read"), 0u) << missing.error;
}

TEST(ReplayFile, ValuesAGameCouldNotHaveRecordedAreRefused) {
  // Encode writes such values without complaint; the refusal must come from Decode. The replay is
  // intact in every other way, so the checksum matches and only the value itself can be the
  // reason.
  const auto refused = [](Replay replay, const char* says) {
    SCOPED_TRACE(says);
    const ReplayFile::Decoded decoded = ReplayFile::Decode(ReplayFile::Encode(replay));
    EXPECT_FALSE(decoded.replay);
    EXPECT_NE(decoded.error.find(says), std::string::npos) << decoded.error;
  };
  Replay nan = SampleRun();
  nan.songClock[2] = std::numeric_limits<float>::quiet_NaN();
  refused(nan, "broken number (a song position)");
  Replay stalled = SampleRun();
  stalled.tape.frames[7].realSeconds = 3600;
  refused(stalled, "frame's length is out of range");
  Replay song = SampleRun();
  song.song = -3;
  refused(song, "song number is out of range");
  Replay name = SampleRun();
  // One character over the limit, the shortest name that must be refused.
  name.songFile = std::string(ReplayFile::kMaxText + 1, 'x');
  refused(name, "song name is too long");
}

}  // namespace
