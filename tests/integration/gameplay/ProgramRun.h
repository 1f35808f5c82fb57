#pragma once
// Runs the netswish program headless in a fresh data folder (or a given one) and reads back
// its summary line ("song=..."), its closing frame line ("frames=...") and its exit status.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace program_test {

struct ProgramRun {
  int exitCode = -1;
  std::string summary;  // the run's key=value line
  std::string frames;   // "frames=... game_seconds=..." without the wall time
  std::string errors;   // standard error
  std::string out;      // standard output, whole
  std::map<std::string, std::string> values;
  [[nodiscard]] double Number(const std::string& key) const {
    const auto it = values.find(key);
    return it == values.end() ? -1 : std::stod(it->second);
  }
  [[nodiscard]] std::string Text(const std::string& key) const {
    const auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  }
};

// `arguments` are appended to `--headless --log-level quiet --data-dir DIR`.
inline ProgramRun RunGame(const std::string& arguments, const std::filesystem::path& dataDir) {
  const std::filesystem::path errorsFile = dataDir / "stderr.txt";
  const std::string command = std::string("'") + NETSWISH_GAME + "' --headless --log-level quiet --data-dir '" +
                              dataDir.string() + "' " + arguments + " 2>'" + errorsFile.string() + "'";
  ProgramRun run;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 2048> line{};
    while (fgets(line.data(), line.size(), pipe)) {
      std::string text(line.data());
      run.out += text;
      if (!text.empty() && text.back() == '\n') text.pop_back();
      if (text.starts_with("song=")) run.summary = text;
      if (text.starts_with("frames=")) run.frames = text.substr(0, text.find(" wall_seconds="));
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  if (FILE* file = std::fopen(errorsFile.c_str(), "r")) {
    std::array<char, 1024> chunk{};
    for (size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;) run.errors.append(chunk.data(), n);
    std::fclose(file);
  }
  std::istringstream pairs(run.summary);
  for (std::string pair; pairs >> pair;) {
    if (const size_t eq = pair.find('='); eq != std::string::npos) run.values[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  return run;
}

inline ProgramRun RunGame(const std::string& arguments) {
  testing_support::TempDir data;
  return RunGame(arguments, data.Path());
}

}  // namespace program_test
