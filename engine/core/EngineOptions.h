#pragma once
// The command-line options every engine program understands (--headless, --frames, ...).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"

namespace engine {

struct EngineOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<std::int64_t> frames;
  std::optional<double> seconds;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> wav;
  // Window pixels, WIDTH x HEIGHT; unset picks the window's default.
  std::optional<std::pair<int, int>> windowSize;
  std::optional<std::uint64_t> seed;
  LogVerbosity verbosity = LogVerbosity::Info;
  // Print the frame-time figures at exit (headless: draw every frame at the window size).
  bool frameStats = false;

  static void Register(CommandLine& commandLine);
  // False with a reason when a value does not parse.
  static bool Read(const CommandLine& commandLine, EngineOptions& out, std::string& error);

  [[nodiscard]] AppSettings ToAppSettings() const;
};

}  // namespace engine
