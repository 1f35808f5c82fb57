// The replay store keeps the last twenty runs and each song's best-scoring run.
#include "game/ReplayStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "game/ReplayFile.h"
#include "tests/support/TempDir.h"

namespace {

// The smallest run these tests need: a song, a score and one frame. The score doubles as a mark
// that tells the saved runs apart.
Replay Finished(int song, std::uint32_t score) {
  Replay replay;
  replay.song = song;
  replay.songFile = "Song" + std::to_string(song);
  replay.score = score;
  replay.tape.frames.push_back({.realSeconds = 1.0 / 60});
  return replay;
}

// Returns 0 for a file that cannot be read, so the tests use scores above 0 to keep the two cases
// distinct.
std::uint32_t ScoreIn(const std::filesystem::path& path) {
  const ReplayFile::Decoded decoded = ReplayFile::Load(path);
  return decoded.replay ? decoded.replay->score : 0;
}

TEST(ReplayStore, KeepsTheLastTwentyRunsOldestFirst) {
  testing_support::TempDir dir;
  ReplayStore store(dir / "replays");
  // Saves five runs more than are kept, with scores counting up from 1, so a score also tells when
  // its run was saved.
  for (std::uint32_t i = 1; i <= ReplayStore::kRecentRuns + 5; ++i) {
    const ReplayStore::Saved saved = store.Save(Finished(3, i));
    ASSERT_TRUE(saved.error.empty()) << saved.error;
    // The run number is padded to six digits: run 7 of song 3 becomes "run-000007-song3.replay".
    // With equal widths, sorting by name gives the order of saving.
    EXPECT_EQ(saved.recent.filename().string(), "run-" + std::string(6 - std::to_string(i).size(), '0') +
                                                    std::to_string(i) + "-song3.replay");
  }
  const auto recent = store.Recent();
  ASSERT_EQ(recent.size(), ReplayStore::kRecentRuns);
  // Runs 1 to 5 have been dropped, so the oldest one left is number 6.
  EXPECT_EQ(ScoreIn(recent.front()), 6u);
  EXPECT_EQ(ScoreIn(recent.back()), ReplayStore::kRecentRuns + 5);
  // Other files in the folder are left alone and do not count.
  std::ofstream(dir / "replays" / "recent" / "notes.txt") << "mine";
  (void)store.Save(Finished(3, 1));
  EXPECT_EQ(store.Recent().size(), ReplayStore::kRecentRuns);
  EXPECT_TRUE(std::filesystem::exists(dir / "replays" / "recent" / "notes.txt"));
}

TEST(ReplayStore, EachSongKeepsItsBestRunAndReplacesAnUnreadableOne) {
  testing_support::TempDir dir;
  ReplayStore store(dir / "replays");
  EXPECT_TRUE(store.Save(Finished(3, 500)).best);
  EXPECT_FALSE(store.Save(Finished(3, 400)).best);
  EXPECT_FALSE(store.Save(Finished(3, 500)).best);  // a tie keeps the earlier run
  // The best run is judged per song: 10 is enough for song 5 although song 3 already has 500.
  EXPECT_TRUE(store.Save(Finished(5, 10)).best);
  EXPECT_EQ(ScoreIn(store.BestOf(3)), 500u);
  EXPECT_TRUE(store.Save(Finished(3, 900)).best);
  EXPECT_EQ(ScoreIn(store.BestOf(3)), 900u);
  EXPECT_EQ(ScoreIn(store.BestOf(5)), 10u);

  std::ofstream(store.BestOf(5), std::ios::trunc) << "garbage";
  // A score of 1 replaces the damaged file that had held 10, since an unreadable best run has no
  // score to beat.
  EXPECT_TRUE(store.Save(Finished(5, 1)).best);
  EXPECT_EQ(ScoreIn(store.BestOf(5)), 1u);
}

TEST(ReplayStore, AFolderThatCannotBeWrittenKeepsNothingAndSaysWhy) {
  testing_support::TempDir dir;
  // A plain file takes the folder's name, so the folder cannot be created. Save must report that
  // through its error text and leave the path empty.
  std::ofstream(dir / "replays") << "a file where the folder should be";
  const ReplayStore::Saved saved = ReplayStore(dir / "replays").Save(Finished(3, 1));
  EXPECT_TRUE(saved.recent.empty());
  EXPECT_FALSE(saved.error.empty());
}

}  // namespace
