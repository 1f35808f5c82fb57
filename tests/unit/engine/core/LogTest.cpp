/*
 * Checks the two ways out of the log, hooks and the file, through the static Log interface.
 * Verbosity, hooks and the open file belong to the whole process, so the tests that change them
 * put them back before they end. The file tests open a log in a temporary folder, write, close it
 * and read the result from disk, including what becomes of a log that was already there.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

TEST(Log, HooksReceiveEveryLevelWhateverTheVerbosity) {
  const engine::LogVerbosity before = engine::Log::Verbosity();
  engine::Log::SetVerbosity(engine::LogVerbosity::Quiet);
  std::vector<std::pair<engine::LogLevel, std::string>> seen;
  const int id = engine::Log::AddHook([&](engine::LogLevel level, std::string_view text) {
    // The text arrives as a view, so a copy is kept for the checks after the call.
    seen.emplace_back(level, std::string(text));
    if (text == "recurse") engine::Log::Info("from a hook");  // must not loop
  });
  engine::Log::Info("Index:", 3);
  engine::Log::Warning("careful");
  engine::Log::Error("bad");
  engine::Log::Info("recurse");
  // Removed before the first ASSERT, which may leave the test early while the hook still refers to
  // the local vector.
  engine::Log::RemoveHook(id);
  engine::Log::Info("after removal");
  engine::Log::SetVerbosity(before);

  // Index, careful, bad and recurse make four. The line logged inside the hook and the one after
  // its removal must not be among them.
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
  // Opening the same path again moves the first run's file to netswish.log.1 and starts an empty
  // one.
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

TEST(Log, TheFileGetsEveryLineInOrderAndAnErrorBeforeLogReturns) {
  testing_support::TempDir dir;
  const auto path = dir / "netswish.log";
  const auto read = [&path] {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const engine::LogVerbosity before = engine::Log::Verbosity();
  engine::Log::SetVerbosity(engine::LogVerbosity::Quiet);
  ASSERT_TRUE(engine::Log::OpenFile(path));
  // Two threads at once: each one's lines stay in its order, none is lost.
  std::thread other([] {
    for (int i = 0; i < 500; ++i) engine::Log::Info("other ", i);
  });
  for (int i = 0; i < 500; ++i) engine::Log::Info("main ", i);
  // Joined before the error is logged, so all 1000 info lines have been handed over by then.
  other.join();
  engine::Log::Error("the last words");
  // Only the error is looked for while the file is open; the info lines are counted after
  // CloseFile.
  EXPECT_NE(read().find("[error] the last words"), std::string::npos);  // written, file still open
  engine::Log::CloseFile();
  engine::Log::SetVerbosity(before);

  std::istringstream lines(read());
  std::string line;
  int main = 0;
  int others = 0;
  while (std::getline(lines, line)) {
    if (const auto at = line.find("] main "); at != std::string::npos) {
      // "] main " is 7 characters long, so the number starts at at + 7 ("] other " has 8).
      // Comparing it with a running counter catches a line out of order, and the totals below
      // catch lines missing at the end.
      EXPECT_EQ(std::stoi(line.substr(at + 7)), main++);
    }
    if (const auto at = line.find("] other "); at != std::string::npos) {
      EXPECT_EQ(std::stoi(line.substr(at + 8)), others++);
    }
  }
  EXPECT_EQ(main, 500);
  EXPECT_EQ(others, 500);
}

TEST(Log, APreviousLogThatCannotTakeItsNameIsKeptUnderAnother) {
  testing_support::TempDir dir;
  const auto path = dir / "netswish.log";
  // A folder that is not empty cannot be replaced by renaming a file onto it, so the name .1 is
  // blocked.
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
