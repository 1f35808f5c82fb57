#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

TEST(Log, HooksReceiveEveryLevelWhateverTheVerbosity) {
  const engine::LogVerbosity before = engine::Log::Verbosity();
  engine::Log::SetVerbosity(engine::LogVerbosity::Quiet);
  std::vector<std::pair<engine::LogLevel, std::string>> seen;
  const int id = engine::Log::AddHook([&](engine::LogLevel level, std::string_view text) {
    seen.emplace_back(level, std::string(text));
    if (text == "recurse") engine::Log::Info("from a hook");  // must not loop
  });
  engine::Log::Info("Index:", 3);
  engine::Log::Warning("careful");
  engine::Log::Error("bad");
  engine::Log::Info("recurse");
  engine::Log::RemoveHook(id);
  engine::Log::Info("after removal");
  engine::Log::SetVerbosity(before);

  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::make_pair(engine::LogLevel::Log, std::string("Index:3")));
  EXPECT_EQ(seen[1].first, engine::LogLevel::Warning);
  EXPECT_EQ(seen[2].first, engine::LogLevel::Error);
  EXPECT_EQ(seen[3].second, "recurse");
}

TEST(Log, FileKeepsThePreviousRunAside) {
  testing_support::TempDir dir;
  const auto path = dir / "netswish.log";
  ASSERT_TRUE(engine::Log::OpenFile(path));
  engine::Log::Info("first run");
  engine::Log::CloseFile();
  ASSERT_TRUE(engine::Log::OpenFile(path));
  engine::Log::Warning("second run");
  engine::Log::CloseFile();

  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_NE(read(path).find("[warning] second run"), std::string::npos);
  EXPECT_EQ(read(path).find("first run"), std::string::npos);
  EXPECT_NE(read(dir / "netswish.log.1").find("[info] first run"), std::string::npos);
}

TEST(Log, APreviousLogThatCannotTakeItsNameIsKeptUnderAnother) {
  testing_support::TempDir dir;
  const auto path = dir / "netswish.log";
  std::filesystem::create_directories(dir / "netswish.log.1" / "in the way");
  std::ofstream(path) << "the previous run\n";
  ASSERT_TRUE(engine::Log::OpenFile(path));
  engine::Log::Info("this run");
  engine::Log::CloseFile();
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(read(dir / "netswish.log.2"), "the previous run\n");
  EXPECT_NE(read(path).find("netswish.log.1 cannot be replaced"), std::string::npos) << read(path);
  EXPECT_NE(read(path).find("this run"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "netswish.log.1" / "in the way"));
}

}  // namespace
