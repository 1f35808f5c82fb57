/*
 * Pins the song tables to expected values and checks how a download link is put together.
 */
#include <gtest/gtest.h>

#include <set>

#include "songs/SongCatalogue.h"

namespace {

using namespace songs_catalogue;

TEST(SongCatalogue, RowsComeFromTheDescriptions) {
  const std::array<int, kSongCount> builtIn{0, 0, 0, 3, 7200, 4, -1, -1, 5, -1, 14400, 7, 21600, -1, 8, -1,
                                            28800, 9, -1, 10, -1, -1, 7, -1, -1, 8, -1, -1, 7, 36000, 8, -1,
                                            -1, 9, 43200, 10, -1, 7, -1, 8, -1, 9, -1, 86400, 10, -1};
  EXPECT_EQ(kSongLockBy, builtIn);
  // A set drops duplicates, so an equal size proves that no two songs share a file name.
  std::set<std::string_view> stems(kSongFileList.begin(), kSongFileList.end());
  EXPECT_EQ(stems.size(), static_cast<size_t>(kSongCount));
  int differing = 0;
  for (int i = 0; i < kSongCount; ++i) {
    // Counts songs whose server name is not their local file name.
    differing += kSongServerFileList[i] != kSongFileList[i];
    EXPECT_FALSE(kSongNameList[i].empty());
    EXPECT_LE(std::count(kSongNameList[i].begin(), kSongNameList[i].end(), '_'), 1);
  }
  EXPECT_EQ(differing, 3);
}

// One base ends in a slash and the other does not; both must give exactly one slash before the
// folder.
TEST(SongCatalogue, LinkSongJoinsBaseFolderAndServerName) {
  EXPECT_EQ(LinkSong("https://cdn.example/netswish", 0), "https://cdn.example/netswish/hoopwave/first_light.mp3");
  EXPECT_EQ(LinkSong("file:///opt/content-server/", 13), "file:///opt/content-server/hoopwave/gravel-road.mp3");
}

}  // namespace
