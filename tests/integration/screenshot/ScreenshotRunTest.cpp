// The game program run headless with --screenshot: no display needed, a PNG of the canvas.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// `shellPrefix` runs first in the same shell (a limit for the game).
int RunGame(const testing_support::TempDir& data, const std::string& screenshot, const std::string& shellPrefix = "") {
  const std::string command = shellPrefix + "'" + NETSWISH_GAME + "' --headless --frames 5 --log-level quiet --data-dir '" +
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

TEST(ScreenshotRun, ScreenshotThatCannotBeWrittenFailsTheRunAndLeavesWhatWasThere) {
  testing_support::TempDir data;
  EXPECT_EQ(RunGame(data, (data / "missing-folder" / "shot.png").string()), 1);

  std::filesystem::create_directory(data / "a folder");
  EXPECT_EQ(RunGame(data, (data / "a folder").string()), 1);
  EXPECT_TRUE(std::filesystem::is_directory(data / "a folder")) << "an empty folder in the way is kept";

  EXPECT_EQ(RunGame(data, "/dev/full"), 1) << "a device that takes no bytes is not a success";
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

  // A write that fails part-way (files may not grow past 1 KiB) keeps the older picture.
  std::ofstream(data / "keep.png") << "the older picture";
  EXPECT_EQ(RunGame(data, (data / "keep.png").string(), "trap '' XFSZ; ulimit -f 2; "), 1);
  std::ifstream kept(data / "keep.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "the older picture");
  for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

}  // namespace
