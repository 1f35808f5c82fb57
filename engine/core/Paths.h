#pragma once
// The two folders the game uses: the packaged assets (read-only) and the data folder where
// the settings store, the song cache and the log live.
//
// Assets: --assets-dir, else the first of <exe>/assets, <exe>/../assets and
// <exe>/../share/netswish/assets that exists.
// Data: --data-dir, else $NETSWISH_DATA_DIR, else $XDG_DATA_HOME/netswish, else
// ~/.local/share/netswish. It is created on first use. A folder with no space left is used
// all the same (its records can be read; saves that fail are retried). When it cannot be
// created or written for any other reason, an error is logged and a private temporary
// folder is used for this run instead, so nothing already stored there is touched; that
// folder is removed when the process exits.
#include <filesystem>
#include <optional>

namespace engine {

// The throw-away data folders are `<temp>/netswish-data-<pid>-XXXXXX`.
inline constexpr const char* kThrowAwayPrefix = "netswish-data-";

class Paths {
 public:
  // Resolves both folders; the App calls it once at start-up. Empty optionals use the defaults.
  static void Configure(const std::optional<std::filesystem::path>& assetsDir,
                        const std::optional<std::filesystem::path>& dataDir);

  // The packaged-assets folder; empty when none was found (an error was logged).
  [[nodiscard]] static const std::filesystem::path& Assets();
  // The data folder, created when first asked for.
  [[nodiscard]] static const std::filesystem::path& Data();
  // Whether Data() is the configured folder (false after falling back to a temporary one).
  [[nodiscard]] static bool DataIsPersistent();

  // The running executable, as an absolute path; empty when the system does not say.
  [[nodiscard]] static std::filesystem::path Executable();
  // The folder holding the running executable.
  [[nodiscard]] static std::filesystem::path ExecutableDir();
  // The default data folder from the environment, ignoring any override.
  [[nodiscard]] static std::filesystem::path DefaultDataDir();
};

}  // namespace engine
