/*
 * Keeps one process-wide PathState that Configure fills and the getters read. Assets are settled
 * inside Configure, while the data folder is only named there; the first call of Data creates it,
 * probes it and decides between using it and falling back to a throw-away folder. That decision is
 * kept until Configure runs again. Nothing here takes a lock around the shared state.
 */
#include "engine/core/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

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

// A local static is built at its first use, so the paths can be asked for even before Configure
// has run.
PathState& State() {
  static PathState state;
  return state;
}

// Folds an unset variable and an empty one into the same result, so callers need a single test for
// both.
std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

fs::path FindAssets() {
  const fs::path exe = Paths::ExecutableDir();
  for (const fs::path& candidate : {exe / "assets", exe / ".." / "assets", exe / ".." / "share" / "netswish" / "assets"}) {
    // With an error code, a candidate that cannot be examined counts as absent instead of
    // throwing.
    std::error_code error;
    if (fs::is_directory(candidate, error)) return fs::weakly_canonical(candidate, error);
  }
  Log::Error("Assets folder not found next to ", exe.string(),
             " (use --assets-dir); the game runs without its art, sounds and songs");
  return {};
}

// The throw-away data folders this process made; removed when it exits (they hold nothing
// worth keeping: that is why they are throw-away).
struct ThrowAwayFolders {
  std::vector<fs::path> made;
  ~ThrowAwayFolders() {
    std::error_code ignored;
    for (const fs::path& folder : made) fs::remove_all(folder, ignored);
  }
};

ThrowAwayFolders& ThrowAway() {
  static ThrowAwayFolders folders;
  return folders;
}

enum class FolderState { Writable, Full, Unusable };

// A used-up quota or a file-size limit is treated like a full disk: the folder is sound for
// reading, only new data does not fit.
bool IsFullDisk(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// Creates the folder and proves that files can be written in it with a probe file of this
// process, which is always removed. A folder that has no space left is still the player's.
FolderState PrepareFolder(const fs::path& folder, std::string& why) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    why = error.message();
    // Full is reported only if the folder is already there, since one that could not be created
    // has no records to read. is_directory overwrites error, so the message and the code have to
    // be taken before it runs.
    return IsFullDisk(error.value()) && fs::is_directory(folder, error) ? FolderState::Full : FolderState::Unusable;
  }
  const fs::path probe = folder / Concat(".write-probe-", ::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int failure = errno;
    why = std::system_category().message(failure);
    return IsFullDisk(failure) ? FolderState::Full : FolderState::Unusable;
  }
  const ssize_t put = ::write(fd, "ok", 2);
  // A short write sets no errno; if only 1 of the 2 bytes went in, that is taken as a lack of
  // space.
  int failure = put == 2 ? 0 : put < 0 ? errno : ENOSPC;
  // Some file systems report a failed write only at close. An earlier failure is kept, as it is
  // the one that explains the problem.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  ::unlink(probe.c_str());
  if (failure == 0) return FolderState::Writable;
  why = std::system_category().message(failure);
  return IsFullDisk(failure) ? FolderState::Full : FolderState::Unusable;
}

// A private folder in the system's temporary folder, named after this process so that a
// later run can tell the ones whose process is gone.
fs::path MakeThrowAwayFolder() {
  // mkdtemp replaces the X's in place, so it needs a writable string, and pattern holds the real
  // folder name afterwards.
  std::string pattern = (fs::temp_directory_path() / Concat(kThrowAwayPrefix, ::getpid(), "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  // Registered only once the folder exists, so the clean-up at exit removes just what this process
  // made.
  ThrowAway().made.emplace_back(pattern);
  return pattern;
}

}  // namespace

void Paths::Configure(const std::optional<fs::path>& assetsDir, const std::optional<fs::path>& dataDir) {
  PathState& state = State();
  // Starting afresh also clears dataReady, so the next Data call prepares the new folder.
  // References handed out earlier by Assets and Data point into this same object and show the new
  // values.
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
  // Set before the attempt, so the probe, the log messages and any throw-away folder happen once,
  // however often Data is called.
  state.dataReady = true;
  // Covers a call that comes before Configure, when no folder has been named yet.
  if (state.configuredData.empty()) state.configuredData = DefaultDataDir();
  std::string why;
  switch (PrepareFolder(state.configuredData, why)) {
    case FolderState::Writable:
      state.data = state.configuredData;
      return state.data;
    case FolderState::Full:
      // Its records can still be read: a fresh throw-away folder would show a new player.
      Log::Warning("Data folder ", state.configuredData.string(), " is full (", why,
                   "); the game reads it as usual, and saves that fail are kept and tried again");
      state.data = state.configuredData;
      return state.data;
    case FolderState::Unusable:
      break;
  }
  // Only this branch clears the flag; a full folder still counts as persistent because later saves
  // may succeed.
  state.dataPersistent = false;
  state.data = MakeThrowAwayFolder();
  Log::Error("Data folder ", state.configuredData.string(), " cannot be used (", why,
             "); this run keeps its data in ", state.data.string(), " and nothing will be saved");
  return state.data;
}

// Calls Data for its effect: the flag means nothing until the folder has been tried, so asking
// this can create the folder.
bool Paths::DataIsPersistent() {
  (void)Data();
  return State().dataPersistent;
}

fs::path Paths::Executable() {
  std::error_code error;
  // On Linux this link leads to the running binary, whatever the working directory or the way it
  // was started.
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : exe;
}

fs::path Paths::ExecutableDir() {
  const fs::path exe = Executable();
  std::error_code error;
  return exe.empty() ? fs::current_path(error) : exe.parent_path();
}

// With neither variable set, the result lies in the system's temporary folder. Nothing is created
// here; that is left to Data.
fs::path Paths::DefaultDataDir() {
  if (const std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty()) return fs::path(xdg) / "netswish";
  if (const std::string home = EnvOrEmpty("HOME"); !home.empty()) return fs::path(home) / ".local" / "share" / "netswish";
  return fs::temp_directory_path() / "netswish";
}

}  // namespace engine
