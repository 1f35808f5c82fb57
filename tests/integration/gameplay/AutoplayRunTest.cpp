// Whole runs on the court, driven by the autoplay bot through pointer events.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/loading/Samples.h"
#include "engine/core/Paths.h"
#include "gameplay/MusicChannel.h"
#include "songs/SongCatalogue.h"
#include "tests/integration/gameplay/CourtFixture.h"

namespace {

using State = GameControl::GameState;

// A ball crosses the catch height on its note: launches fall on 0.02 s steps, but a late
// ball starts that far along its flight. What is left is the rounding of song times held as
// floats (about 8 µs at 100 s) and of the crossing inside a step.
constexpr double kOnTheBeatMaxMs = 2;
constexpr double kOnTheBeatMeanMs = 1;

// Songs of different shapes: a steady beat, quick eighths, chords (notes that fall due
// together), long gaps, and notes before the travel time that are never thrown.
struct Pattern {
  const char* name;
  std::vector<float> times;
};

std::vector<float> Beat(float from, float to, float step) {
  std::vector<float> times;
  for (float t = from; t < to; t += step) times.push_back(t);
  return times;
}

std::vector<Pattern> Patterns() {
  std::vector<float> chords;
  for (float t = 2; t < 30; t += 0.8f) {
    chords.push_back(t);
    chords.push_back(t);
  }
  std::vector<float> gaps{1.0f, 1.2f, 1.54f, 3.0f, 9.0f, 9.25f, 16.0f, 30.0f};
  return {{"steady", Beat(2, 40, 0.5f)}, {"eighths", Beat(2, 25, 0.2f)}, {"chords", chords}, {"gaps", gaps}};
}

class PerfectBotRun : public CourtFixture, public ::testing::WithParamInterface<Pattern> {};

TEST_P(PerfectBotRun, CatchesEveryBallOnTheBeat) {
  const Pattern& pattern = GetParam();
  const auto notes = NotesAt(pattern.times);
  const int playable = static_cast<int>(std::count_if(pattern.times.begin(), pattern.times.end(),
                                                      [](float t) { return t >= 1.54f; }));
  StartRun(notes, BotSettings{.kind = BotKind::Perfect});
  ASSERT_TRUE(RunUntilOver(pattern.times.back() + 12));
  EXPECT_EQ(hub->stateCur, State::End);
  EXPECT_EQ(report->balls, playable);
  EXPECT_EQ(basket->ballCount, playable) << report->SummaryLine();
  EXPECT_EQ(basket->lifeLost, 0) << report->SummaryLine();
  EXPECT_EQ(basket->life, 5);
  EXPECT_EQ(report->arrivals, playable);
  // Notes that fall due together leave on consecutive steps, each further along its flight.
  EXPECT_LE(report->arrivalMaxMs, kOnTheBeatMaxMs) << report->SummaryLine();
  EXPECT_LE(report->ArrivalMeanMs(), kOnTheBeatMeanMs) << report->SummaryLine();
}

INSTANTIATE_TEST_SUITE_P(Patterns, PerfectBotRun, ::testing::ValuesIn(Patterns()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every song of the catalogue whose content has been built into the assets.
class CatalogueRun : public CourtFixture, public ::testing::WithParamInterface<int> {};

TEST_P(CatalogueRun, PerfectBotCatchesEverySongsBalls) {
  const int index = GetParam();
  const std::string stem(songs_catalogue::kSongFileList[static_cast<size_t>(index)]);
  const auto file = engine::Paths::Assets() / (stem + ".bin");
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "song content not built into the assets: " << file;
  auto& samples = app.World().CreateObject("Samples").AddComponent<Samples>();
  const auto bytes = Samples::LoadFile(file.string());
  ASSERT_TRUE(bytes.has_value());
  samples.LoadContent(*bytes);
  ASSERT_TRUE(Samples::isSucess);
  const auto notes = samples.res;
  StartRun(notes, BotSettings{.kind = BotKind::Perfect});
  ASSERT_TRUE(RunUntilOver(notes.back().timeAppear + 12));
  EXPECT_EQ(hub->stateCur, State::End);
  EXPECT_EQ(basket->ballCount, report->balls) << report->SummaryLine();
  EXPECT_EQ(basket->lifeLost, 0) << report->SummaryLine();
  EXPECT_EQ(report->arrivals, report->balls) << report->SummaryLine();
  EXPECT_LE(report->arrivalMaxMs, kOnTheBeatMaxMs) << report->SummaryLine();
  EXPECT_LE(report->ArrivalMeanMs(), kOnTheBeatMeanMs) << report->SummaryLine();
}

INSTANTIATE_TEST_SUITE_P(Songs, CatalogueRun, ::testing::Range(0, songs_catalogue::kSongCount));

class AutoplayRun : public CourtFixture {};

TEST_F(AutoplayRun, HumanBotMissesSomeAndIsOfferedARevive) {
  StartRun(NotesAt(Beat(2, 90, 0.35f)),
           BotSettings{.kind = BotKind::Human, .seed = 11});
  ASSERT_TRUE(RunUntilOver(100));
  EXPECT_EQ(hub->stateCur, State::Revive) << report->SummaryLine();
  EXPECT_TRUE(basket->isDie);
  EXPECT_GT(basket->ballCount, 0);
  EXPECT_GE(basket->lifeLost, 5);
  // The checkpoint is the next note to launch; the revive resumes there with five lives.
  EXPECT_EQ(GameData::revive.beatIndex, spawner->indexCur);
  const unsigned score = basket->scoreCur;
  hub->Revive();
  EXPECT_EQ(basket->life, 5);
  EXPECT_FALSE(basket->isDie);
  EXPECT_EQ(basket->scoreCur, score);
  EXPECT_EQ(hub->stateCur, State::Play);
}

TEST_F(AutoplayRun, NoNoteAfterTheTravelTimeEndsTheRunAtOnceWithNoBalls) {
  for (const auto& times : {std::vector<float>{}, std::vector<float>{0.2f, 1.0f, 1.5f}}) {
    StartRun(NotesAt(times), BotSettings{.kind = BotKind::Perfect});
    ASSERT_TRUE(RunUntilOver(8));
    EXPECT_EQ(hub->stateCur, State::End);
    EXPECT_EQ(report->balls, 0);
    EXPECT_EQ(basket->lifeLost, 0);
  }
}

TEST_F(AutoplayRun, ReviveAtOrPastTheEndOfTheListFinishesTheSong) {
  StartRun(NotesAt(Beat(2, 6, 0.5f)), BotSettings{.kind = BotKind::Perfect});
  ASSERT_FALSE(RunUntilOver(4));  // the run is in play
  ASSERT_EQ(hub->stateCur, State::Play);
  const int balls = report->balls;
  // The last life goes after the last ball: the checkpoint is past the end.
  for (int i = 0; i < 5; ++i) basket->SubLife();
  ASSERT_EQ(hub->stateCur, State::Revive);
  GameData::revive.beatIndex = static_cast<int>(spawner->res.size()) + 3;
  hub->Revive();
  ASSERT_TRUE(RunUntilOver(10));
  EXPECT_EQ(hub->stateCur, State::End);
  EXPECT_LE(report->balls - balls, 0) << "no ball is thrown after a revive at the end";
}

// A song clock whose audio runs out after `length` seconds, as a short download would.
class ShortSong final : public gameplay::MusicChannel {
 public:
  explicit ShortSong(float length) : length_(length) {}
  [[nodiscard]] float Position() const override { return Ended() ? 0 : clock_.Position(); }
  void SetPosition(float seconds) override { clock_.SetPosition(seconds); }
  void Play(bool loop) override { clock_.Play(loop); }
  void Stop() override { clock_.Stop(); }
  void Pause(float fadeSeconds) override { clock_.Pause(fadeSeconds); }
  void SetPitch(float pitch) override { clock_.SetPitch(pitch); }
  void SetVolume(float volume) override { clock_.SetVolume(volume); }
  void FadeUp(float seconds, float targetVolume) override { clock_.FadeUp(seconds, targetVolume); }
  [[nodiscard]] bool Ended() const override { return clock_.Playing() && clock_.Position() >= length_; }

 private:
  gameplay::ClockMusicChannel clock_;
  float length_;
};

TEST_F(AutoplayRun, MusicThatEndsBeforeTheLastNoteEndsTheRun) {
  ShortSong shortSong(10);
  app.World().Services().Provide<gameplay::MusicChannel>(shortSong);
  StartRun(NotesAt(Beat(2, 40, 0.5f)), BotSettings{.kind = BotKind::Perfect});
  ASSERT_TRUE(RunUntilOver(30)) << "the run waited for balls the music never reached";
  EXPECT_EQ(hub->stateCur, State::End);
  EXPECT_GT(report->balls, 0);
  EXPECT_LT(report->balls, 76);
  EXPECT_EQ(basket->lifeLost, 0);
  app.World().Services().Withdraw<gameplay::MusicChannel>(&shortSong);
}

}  // namespace
