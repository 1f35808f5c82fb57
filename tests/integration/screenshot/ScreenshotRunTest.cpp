// The game program run headless with --screenshot: no display needed, a PNG of the canvas.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

namespace {

int RunGame(const testing_support::TempDir& data, const std::string& screenshot) {
  const std::string command = std::string("'") + NETSWISH_GAME + "' --headless --frames 5 --log-level quiet --data-dir '" +
                              data.Path().string() + "' --screenshot '" + screenshot + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScreenshotRun, HeadlessRunWritesTheCanvasAtItsReferenceSize) {
  testing_support::TempDir data;
  const std::string shot = (data / "shot.png").string();
  ASSERT_EQ(RunGame(data, shot), 0);
  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 750);
  EXPECT_EQ(png->h, 1334);
  SDL_FreeSurface(png);
}

TEST(ScreenshotRun, ScreenshotThatCannotBeWrittenFailsTheRun) {
  testing_support::TempDir data;
  EXPECT_EQ(RunGame(data, (data / "missing-folder" / "shot.png").string()), 1);
}

}  // namespace
