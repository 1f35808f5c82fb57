#include "engine/core/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

namespace {

TEST(Paths, DataFolderIsCreatedOnFirstUse) {
  testing_support::TempDir dir;
  const auto data = dir / "nested" / "netswish";
  engine::Paths::Configure(dir.Path(), data);
  EXPECT_FALSE(std::filesystem::exists(data));
  EXPECT_EQ(engine::Paths::Data(), data);
  EXPECT_TRUE(std::filesystem::is_directory(data));
  EXPECT_TRUE(engine::Paths::DataIsPersistent());
  EXPECT_EQ(engine::Paths::Assets(), std::filesystem::weakly_canonical(dir.Path()));
}

TEST(Paths, EnvironmentOverridesTheDefaultAndXdgIsTheFallback) {
  testing_support::TempDir dir;
  setenv("NETSWISH_DATA_DIR", (dir / "from-env").c_str(), 1);
  engine::Paths::Configure(dir.Path(), std::nullopt);
  EXPECT_EQ(engine::Paths::Data(), dir / "from-env");
  unsetenv("NETSWISH_DATA_DIR");

  const char* oldXdg = std::getenv("XDG_DATA_HOME");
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
  std::filesystem::remove_all(data);
}

TEST(Paths, MissingAssetsFolderIsEmptyNotFatal) {
  testing_support::TempDir dir;
  engine::Paths::Configure(dir / "no-such-assets", dir.Path());
  EXPECT_TRUE(engine::Paths::Assets().empty());
}

}  // namespace
