// How long the current run's song audio must last: its loaded beat map's last note (when
// the last ball lands) and a margin.
#include <gtest/gtest.h>

#include "app/wiring/GameSongCatalogue.h"
#include "content/loading/Samples.h"
#include "game/GameData.h"
#include "tests/support/HeadlessApp.h"

namespace {

TEST(GameSongCatalogue, TheRunsAudioMustCoverItsLoadedBeatMap) {
  testing_support::HeadlessApp app;
  auto& samples = app.World().CreateObject("Samples").AddComponent<Samples>();
  samples.res = {{.timeAppear = 80}, {.timeAppear = 92.5f}, {.timeAppear = 91}};
  Samples::isSucess = true;
  GameData::curSongIndex = 7;
  const app::GameSongCatalogue catalogue;
  EXPECT_DOUBLE_EQ(catalogue.MinimumSeconds(7), 92.5 + app::GameSongCatalogue::kCoverMarginSeconds);
  EXPECT_EQ(catalogue.MinimumSeconds(8), 0) << "the loader holds another song's notes";
  Samples::isSucess = false;
  EXPECT_EQ(catalogue.MinimumSeconds(7), 0) << "the last load failed";
}

}  // namespace
