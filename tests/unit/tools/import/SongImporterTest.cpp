// Imports of files made in the test: the chart's Easy notes must sit on the music's onsets.
#include "tools/import/SongImporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/unit/tools/import/ImportFixtures.h"
#include "tools/songs/Loudness.h"
#include "tools/songs/Mp3Decoder.h"

namespace {

using import_test::Bytes;

// Runs an import without a progress callback or stop token, for the tests that look just at the
// result.
bool Import(const Bytes& bytes, const std::string& name, song_import::ImportedSong& song, std::string& error) {
  song_import::ImportRequest request;
  request.fileName = name;
  request.bytes = bytes;
  return song_import::SongImporter::Import(request, song, error);
}

// The same audio goes in as three files, and each chart must land on the same click times.
TEST(SongImporter, ClicksUnderAPadChartOnTheClicks) {
  std::vector<double> clicks;
  const songs::StereoBuffer audio = import_test::ClicksUnderPad(45, 120, 2.0, &clicks);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // The 48 kHz file shows that the file's rate is respected: read as 44.1 kHz, the click at 2.0 s
  // would move to about 2.18 s and 120 BPM would become about 110.
  const Case cases[] = {{"clicks.wav", import_test::Wav(audio)},
                        {"clicks-48k.wav", import_test::Wav(audio, 48000)},
                        {"clicks.mp3", import_test::Mp3(audio)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    song_import::ImportedSong song;
    std::string error;
    ASSERT_TRUE(Import(c.bytes, c.name, song, error)) << error;
    const std::vector<double> easy = import_test::EasyNoteTimes(song.content);
    // WorstOffsetMs returns 0 for an empty list, so without this count a chart with no notes would
    // pass the next check.
    ASSERT_GE(easy.size(), 20u);
    EXPECT_LE(import_test::WorstOffsetMs(easy, clicks), 10.0);
    // A tolerance of 3 also rules out half or double the tempo, 60 or 240.
    EXPECT_NEAR(song.bpm, 120, 3);
    EXPECT_NEAR(song.seconds, 45, 0.1);
    // The title is the file name up to its first dot, so clicks-48k.wav becomes clicks-48k.
    EXPECT_EQ(song.title, std::string(c.name).substr(0, std::string(c.name).find('.')));
    // The figures may stay level from one index to the next but must not fall.
    for (size_t d = 1; d < song.notes.size(); ++d) EXPECT_GE(song.notes[d], song.notes[d - 1]) << d;
  }
}

TEST(SongImporter, ASilentStretchIsLeftWithoutBallsAndReported) {
  std::vector<double> clicks;
  songs::StereoBuffer audio = import_test::ClicksUnderPad(45, 120, 2.0, &clicks);
  // The pad alone from 18 s to 30 s: nothing to throw at there.
  const songs::StereoBuffer pad = import_test::ClicksUnderPad(45, 120, 1000, nullptr);
  // Both buffers hold the same pad samples, so the splice leaves no seam that could pass for an
  // onset. The click at 18 s starts on the first copied frame and goes; the one at 30 s starts
  // just after the last and stays.
  std::copy(pad.left.begin() + 18 * songs::kSampleRate, pad.left.begin() + 30 * songs::kSampleRate, audio.left.begin() + 18 * songs::kSampleRate);
  std::copy(pad.right.begin() + 18 * songs::kSampleRate, pad.right.begin() + 30 * songs::kSampleRate, audio.right.begin() + 18 * songs::kSampleRate);
  // The same half-open range as the copied frames, so the list matches the clicks still in the
  // audio.
  std::erase_if(clicks, [](double t) { return t >= 18 && t < 30; });
  song_import::ImportedSong song;
  std::string error;
  ASSERT_TRUE(Import(import_test::Wav(audio), "break.wav", song, error)) << error;
  EXPECT_FALSE(song.quietStretches.empty());
  const std::vector<double> easy = import_test::EasyNoteTimes(song.content);
  EXPECT_LE(import_test::WorstOffsetMs(easy, clicks), 10.0);
  // The 0.1 s margins leave room for a note that sits slightly off the clicks at the edges of the
  // gap.
  EXPECT_TRUE(std::none_of(easy.begin(), easy.end(), [](double t) { return t > 18.1 && t < 29.9; }));
}

TEST(SongImporter, AMidiSongChartsOnItsOwnNotes) {
  std::vector<double> onsets;
  const Bytes midi = import_test::ShortMidi(&onsets);
  song_import::ImportedSong song;
  std::string error;
  ASSERT_TRUE(Import(midi, "short.mid", song, error)) << error;
  EXPECT_EQ(song.kind, song_import::MusicFileKind::Midi);
  const std::vector<double> easy = import_test::EasyNoteTimes(song.content);
  // Like the count in the click test, this keeps an empty chart from passing the offset check.
  ASSERT_GE(easy.size(), 15u);
  EXPECT_LE(import_test::WorstOffsetMs(easy, onsets), 10.0);
  // A MIDI file carries no sound of its own, so the import has to supply the audio.
  EXPECT_FALSE(song.mp3.empty());
}

// A MIDI song's render is most of its import: the bar moves through it, and a stop asked
// for during it ends the import there.
TEST(SongImporter, AMidiRenderReportsItsProgressAndStopsWhenAsked) {
  std::vector<double> onsets;
  const Bytes midi = import_test::ShortMidi(&onsets);
  song_import::ImportRequest request;
  request.fileName = "short.mid";
  request.bytes = midi;
  song_import::ImportedSong song;
  std::string error;
  std::vector<double> rendering;
  ASSERT_TRUE(song_import::SongImporter::Import(request, song, error, [&](const song_import::ImportProgress& p) {
    if (p.stage == "Rendering") rendering.push_back(p.share);
  })) << error;
  EXPECT_GE(rendering.size(), 10u) << "about one report a second of the song";
  // The share may pause but never go back.
  EXPECT_TRUE(std::is_sorted(rendering.begin(), rendering.end()));
  EXPECT_GT(rendering.back(), 0.5);

  std::stop_source stop;
  std::vector<std::string> stages;
  EXPECT_FALSE(song_import::SongImporter::Import(
      request, song, error,
      [&](const song_import::ImportProgress& p) {
        // Repeated reports of one stage are folded into one entry, so the last entry is the last
        // stage reached.
        if (stages.empty() || stages.back() != p.stage) stages.push_back(p.stage);
        // The stop is asked for from inside the callback, while the render is running. Later
        // reports may ask again, which has no effect on a stop_source already stopped.
        if (p.stage == "Rendering" && p.share > 0.2) stop.request_stop();
      },
      stop.get_token()));
  EXPECT_EQ(error, "short.mid import cancelled");
  EXPECT_EQ(stages.back(), "Rendering") << "nothing after the render once it was stopped";
}

// Imported music plays as loud as our songs (-14 LUFS): a loud or quiet file is brought
// there; an MP3 already close to it is kept byte for byte.
TEST(SongImporter, ImportedAudioPlaysAsLoudAsOurSongs) {
  const songs::StereoBuffer clicks = import_test::ClicksUnderPad(35, 120, 2.0, nullptr);
  // Decibels to a factor: +12 dB is about 3.98, -12 dB about 0.25 and -20 dB 0.1. The clamp holds
  // the raised samples at full scale.
  const auto scaled = [&](double gainDb) {
    songs::StereoBuffer b = clicks;
    const auto g = static_cast<float>(std::pow(10.0, gainDb / 20));
    for (float& v : b.left) v = std::clamp(v * g, -1.0f, 1.0f);
    for (float& v : b.right) v = std::clamp(v * g, -1.0f, 1.0f);
    return b;
  };
  // Normalize changes its buffer in place, so it works on a copy and `clicks` stays as the source
  // for the scaled cases.
  songs::StereoBuffer atTarget = clicks;
  songs::Loudness::Normalize(atTarget, -14, -2);
  const Bytes keptMp3 = import_test::Mp3(atTarget);
  struct Case {
    const char* name;
    Bytes bytes;
    bool kept;
  };
  const Case cases[] = {{"loud.wav", import_test::Wav(scaled(12)), false},
                        {"quiet.wav", import_test::Wav(scaled(-20)), false},
                        {"quiet.mp3", import_test::Mp3(scaled(-12)), false},
                        {"ours.mp3", keptMp3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    song_import::ImportedSong song;
    std::string error;
    ASSERT_TRUE(Import(c.bytes, c.name, song, error)) << error;
    // The WAV cases differ in any event, as the result is an MP3; the two MP3 cases show that the
    // quiet one is encoded anew and the one at target is not.
    EXPECT_EQ(song.mp3 == c.bytes, c.kept);
    songs::StereoBuffer played;
    std::string why;
    ASSERT_TRUE(songs::Mp3Decoder::Decode(song.mp3, played, why)) << why;
    // Measured on the decoded result, so loudness changed by the encoding counts too.
    EXPECT_NEAR(songs::Loudness::Measure(played).integratedLufs, -14, 1.0);
  }
}

// Each input is built to be refused for one reason: the 12 s file has clicks but is too short, and
// the drone is long enough but has no onsets. Half of a 40 s file is also under 30 s, so the cut
// files show that the cut is reported rather than the length.
TEST(SongImporter, RefusesWhatIsNoSong) {
  const Bytes longClicks = import_test::Wav(import_test::ClicksUnderPad(40, 120, 2.0, nullptr));
  Bytes cutWav(longClicks.begin(), longClicks.begin() + static_cast<long>(longClicks.size() / 2));
  const Bytes mp3 = import_test::Mp3(import_test::ClicksUnderPad(40, 120, 2.0, nullptr));
  Bytes cutMp3(mp3.begin(), mp3.begin() + static_cast<long>(mp3.size() / 2));
  const std::string text = "These are not the notes you are looking for.\n";
  struct Case {
    const char* name;
    Bytes bytes;
    const char* says;
  } cases[] = {
      {"notes.txt", Bytes(text.begin(), text.end()), "is not a music file"},
      {"short.wav", import_test::Wav(import_test::ClicksUnderPad(12, 120, 1.0, nullptr)), "is only 12 s long; a song needs at least 30 s"},
      {"drone.wav", import_test::Wav(import_test::SteadyTone(40)), "has no beat or notes to throw balls on"},
      {"bought.m4p", import_test::ProtectedMp4(), "copy-protected"},
      {"cut.wav", cutWav, "is cut short"},
      {"cut.mp3", cutMp3, "is cut short"},
      {"empty.ogg", {}, "is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    song_import::ImportedSong song;
    std::string error;
    EXPECT_FALSE(Import(c.bytes, c.name, song, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // The message must open with the file's name.
    EXPECT_TRUE(error.starts_with(c.name)) << error;
    // A refused import leaves neither a chart nor audio behind in the result.
    EXPECT_TRUE(song.content.empty() && song.mp3.empty());
  }
}

}  // namespace
