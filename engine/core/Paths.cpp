#include "engine/core/Paths.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct PathState {
  fs::path assets;
  fs::path configuredData;
  fs::path data;
  bool dataReady = false;
  bool dataPersistent = true;
};

PathState& State() {
  static PathState state;
  return state;
}

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

fs::path FindAssets() {
  const fs::path exe = Paths::ExecutableDir();
  for (const fs::path& candidate : {exe / "assets", exe / ".." / "assets", exe / ".." / "share" / "netswish" / "assets"}) {
    std::error_code error;
    if (fs::is_directory(candidate, error)) return fs::weakly_canonical(candidate, error);
  }
  Log::Error("Assets folder not found next to ", exe.string(),
             " (use --assets-dir); the game runs without its art, sounds and songs");
  return {};
}

// Creates the folder and proves it is writable with a probe file.
bool PrepareWritableFolder(const fs::path& folder, std::string& why) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    why = error.message();
    return false;
  }
  const fs::path probe = folder / ".write-probe";
  {
    std::ofstream out(probe);
    if (!out || !(out << "ok") || !out.flush()) {
      why = "not writable";
      return false;
    }
  }
  fs::remove(probe, error);
  return true;
}

}  // namespace

void Paths::Configure(const std::optional<fs::path>& assetsDir, const std::optional<fs::path>& dataDir) {
  PathState& state = State();
  state = PathState{};
  if (assetsDir) {
    std::error_code error;
    if (fs::is_directory(*assetsDir, error)) {
      state.assets = fs::weakly_canonical(*assetsDir, error);
    } else {
      Log::Error("Assets folder ", assetsDir->string(), " does not exist; the game runs without its art, sounds and songs");
    }
  } else {
    state.assets = FindAssets();
  }
  if (dataDir) state.configuredData = *dataDir;
  else if (const std::string env = EnvOrEmpty("NETSWISH_DATA_DIR"); !env.empty()) state.configuredData = env;
  else state.configuredData = DefaultDataDir();
}

const fs::path& Paths::Assets() { return State().assets; }

const fs::path& Paths::Data() {
  PathState& state = State();
  if (state.dataReady) return state.data;
  state.dataReady = true;
  if (state.configuredData.empty()) state.configuredData = DefaultDataDir();
  std::string why;
  if (PrepareWritableFolder(state.configuredData, why)) {
    state.data = state.configuredData;
    return state.data;
  }
  state.dataPersistent = false;
  std::string pattern = (fs::temp_directory_path() / "netswish-data-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) state.data = pattern;
  Log::Error("Data folder ", state.configuredData.string(), " cannot be used (", why,
             "); this run keeps its data in ", state.data.string(), " and nothing will be saved");
  return state.data;
}

bool Paths::DataIsPersistent() {
  (void)Data();
  return State().dataPersistent;
}

fs::path Paths::Executable() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : exe;
}

fs::path Paths::ExecutableDir() {
  const fs::path exe = Executable();
  std::error_code error;
  return exe.empty() ? fs::current_path(error) : exe.parent_path();
}

fs::path Paths::DefaultDataDir() {
  if (const std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty()) return fs::path(xdg) / "netswish";
  if (const std::string home = EnvOrEmpty("HOME"); !home.empty()) return fs::path(home) / ".local" / "share" / "netswish";
  return fs::temp_directory_path() / "netswish";
}

}  // namespace engine
