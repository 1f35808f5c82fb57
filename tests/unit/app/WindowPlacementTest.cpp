// The window's place across launches: what one launch stores the next one opens with, a
// size from the command line wins, and a damaged stored size or place is left out.
#include <gtest/gtest.h>

#include "app/WindowPlacement.h"
#include "tests/support/TempDir.h"

namespace {

TEST(WindowPlacement, TheNextLaunchOpensWhereTheLastOneEnded) {
  testing_support::TempDir dir;
  engine::SettingsStore store(dir / "settings.db");
  engine::WindowSettings fresh;
  app::WindowPlacement::Apply(store, fresh, false);
  EXPECT_FALSE(fresh.x.has_value()) << "the first launch is centred";
  EXPECT_EQ(fresh.width, 0) << "and takes the default size";
  EXPECT_FALSE(fresh.fullScreen);

  app::WindowPlacement::Store(store, {.x = 120, .y = -40, .width = 600, .height = 1000, .fullScreen = true});
  engine::WindowSettings next;
  app::WindowPlacement::Apply(store, next, false);
  EXPECT_EQ(next.x, 120);
  EXPECT_EQ(next.y, -40);
  EXPECT_EQ(next.width, 600);
  EXPECT_EQ(next.height, 1000);
  EXPECT_TRUE(next.fullScreen);

  engine::WindowSettings sized{.width = 1280, .height = 720};
  app::WindowPlacement::Apply(store, sized, true);
  EXPECT_EQ(sized.width, 1280) << "--window-size wins";
  EXPECT_EQ(sized.x, 120);

  app::WindowPlacement::Store(store, {.x = 5000000, .y = 0, .width = 20, .height = 90000});
  engine::WindowSettings damaged;
  app::WindowPlacement::Apply(store, damaged, false);
  EXPECT_FALSE(damaged.x.has_value());
  EXPECT_EQ(damaged.width, 0);
}

}  // namespace
