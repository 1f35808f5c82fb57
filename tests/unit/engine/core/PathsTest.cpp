/*
 * Checks which folders Paths settles on for data and assets, and what happens when the wanted one
 * is missing, blocked or full. Configure sets the candidates for the whole process and Data() then
 * picks and creates the folder, so Configure has to come first. Environment variables, the file
 * size limit and the signal handler are process-wide as well and are put back after use.
 */
#include "engine/core/Paths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"

namespace {

TEST(Paths, DataFolderIsCreatedOnFirstUse) {
  testing_support::TempDir dir;
  const auto data = dir / "nested" / "netswish";
  engine::Paths::Configure(dir.Path(), data);
  // Configure alone leaves the disk untouched; the call to Data() below creates the folder, its
  // missing parent included.
  EXPECT_FALSE(std::filesystem::exists(data));
  EXPECT_EQ(engine::Paths::Data(), data);
  EXPECT_TRUE(std::filesystem::is_directory(data));
  EXPECT_TRUE(engine::Paths::DataIsPersistent());
  EXPECT_EQ(engine::Paths::Assets(), std::filesystem::weakly_canonical(dir.Path()));
}

TEST(Paths, EnvironmentOverridesTheDefaultAndXdgIsTheFallback) {
  testing_support::TempDir dir;
  setenv("NETSWISH_DATA_DIR", (dir / "from-env").c_str(), 1);
  // With no folder given, the variable decides, and its value is used as it stands, while the XDG
  // folder below gets "netswish" appended.
  engine::Paths::Configure(dir.Path(), std::nullopt);
  EXPECT_EQ(engine::Paths::Data(), dir / "from-env");
  unsetenv("NETSWISH_DATA_DIR");

  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  EXPECT_EQ(engine::Paths::DefaultDataDir(), dir / "netswish");
  if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

TEST(Paths, UnwritableDataFolderFallsBackWithoutTouchingIt) {
  testing_support::TempDir dir;
  const auto blocked = dir / "blocked";
  // A plain file where the folder should be cannot be made into a folder, even by root.
  { std::FILE* f = std::fopen(blocked.c_str(), "w"); std::fputs("keep me", f); std::fclose(f); }
  engine::Paths::Configure(dir.Path(), blocked / "netswish");
  const auto data = engine::Paths::Data();
  EXPECT_FALSE(engine::Paths::DataIsPersistent());
  EXPECT_TRUE(std::filesystem::is_directory(data));
  EXPECT_NE(data, blocked / "netswish");
  EXPECT_TRUE(std::filesystem::is_regular_file(blocked));
  // The fallback is not the folder asked for, so the test removes it itself rather than count on
  // TempDir.
  std::filesystem::remove_all(data);
}

TEST(Paths, AFullDataFolderIsStillThePlayersAndKeepsNoProbe) {
  testing_support::TempDir dir;
  const auto data = dir / "netswish";
  std::filesystem::create_directories(data);
  {
    // Writes fail as on a full disk (EFBIG here; ENOSPC on a real one).
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises SIGXFSZ, which ends the process by default; ignored, it lets
    // the write fail with EFBIG instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    // Only the soft limit is lowered, so the process may raise it again without privileges.
    full.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &full);
    engine::Paths::Configure(dir.Path(), data);
    const auto used = engine::Paths::Data();
    // Restored before the first expectation, whose failure message may itself have to be written
    // to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(used, data);
  }
  EXPECT_TRUE(engine::Paths::DataIsPersistent());
  EXPECT_TRUE(std::filesystem::is_empty(data)) << "the probe file is always removed";
}

TEST(Paths, AStartRemovesWhatAKilledRunLeftHalfWritten) {
  testing_support::TempDir dir;
  // The child exits at once and is reaped, which gives a pid whose process has ended, as a killed
  // run's would have. _exit keeps it from running the parent's exit handlers.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string leftovers[] = {".song5.mp3.tmp-" + std::to_string(child) + "-0-42", ".write-probe"};
  for (const auto& name : leftovers) std::ofstream(dir / name) << "half";
  std::ofstream(dir / "song5.mp3") << "whole";
  engine::AppSettings settings;
  settings.dataDir = dir.Path();
  // Constructing the app is enough to clean up; no frame is run.
  testing_support::HeadlessApp app(settings);
  for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(dir / "song5.mp3"));
}

TEST(Paths, MissingAssetsFolderIsEmptyNotFatal) {
  testing_support::TempDir dir;
  engine::Paths::Configure(dir / "no-such-assets", dir.Path());
  EXPECT_TRUE(engine::Paths::Assets().empty());
}

}  // namespace
