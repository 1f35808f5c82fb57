/*
 * Keeps finished runs on disk in two folders: numbered files in "recent", and one file per song in
 * "best". Save stores the run as recent first, trims the oldest, then replaces the best only if
 * the new score is higher. The next number is worked out from the file names, so the folder itself
 * is the only record of it. If the recent write fails, the best is left untouched; if only the
 * best write fails, the recent path is still returned beside the error.
 */
#include "game/ReplayStore.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/MySongs.h"
#include "game/ReplayFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".replay";

// The run number of "run-000042-song3.replay", or nothing for any other name.
std::optional<long long> RunNumber(const fs::path& path) {
  const std::string name = path.filename().string();
  if (!name.starts_with("run-") || !name.ends_with(kExtension)) return std::nullopt;
  long long number = 0;
  const char* begin = name.data() + 4;
  const char* end = name.data() + name.size();
  const auto [ptr, ec] = std::from_chars(begin, end, number);
  // Reading ptr is within bounds, because the name ends in the extension and the digits must stop
  // before it.
  if (ec != std::errc() || ptr == begin || *ptr != '-') return std::nullopt;
  return number;
}

std::vector<std::pair<long long, fs::path>> NumberedRuns(const fs::path& folder) {
  std::vector<std::pair<long long, fs::path>> runs;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (const auto number = RunNumber(entry.path()); number && entry.is_regular_file(ec)) {
      runs.emplace_back(*number, entry.path());
    }
  }
  // Sorts by number, not by name: 1000000 comes after 999999, though its name would sort first.
  std::sort(runs.begin(), runs.end());
  return runs;
}

}  // namespace

fs::path ReplayStore::DefaultFolder() { return engine::Paths::Data() / "replays"; }

fs::path ReplayStore::BestOf(int song) const {
  return folder_ / "best" / engine::Concat("song-", song, kExtension);
}

std::vector<fs::path> ReplayStore::Recent() const {
  std::vector<fs::path> paths;
  for (auto& [number, path] : NumberedRuns(folder_ / "recent")) paths.push_back(std::move(path));
  return paths;
}

ReplayStore::Saved ReplayStore::Save(const Replay& replay) {
  Saved saved;
  const fs::path recent = folder_ / "recent";
  auto runs = NumberedRuns(recent);
  // One past the highest number, not the count: with 5, 6 and 7 left after trimming, the next is
  // 8.
  const long long number = runs.empty() ? 1 : runs.back().first + 1;
  char name[64];
  std::snprintf(name, sizeof name, "run-%06lld-song%d%s", number, replay.song, kExtension);
  const fs::path path = recent / name;
  if (std::string error = ReplayFile::Save(path, replay); !error.empty()) {
    engine::Log::Error("Replay: the run could not be kept (", error, ")");
    saved.error = std::move(error);
    return saved;
  }
  saved.recent = path;
  runs.emplace_back(number, path);
  while (runs.size() > kRecentRuns) {
    std::error_code ec;
    fs::remove(runs.front().second, ec);
    if (ec) engine::Log::Warning("Replay: an old run could not be deleted (", runs.front().second.string(), ": ",
                                 ec.message(), ")");
    // Dropped from the list even if the deletion failed, or the loop would never end; the next
    // save finds the file again and retries.
    runs.erase(runs.begin());
  }

  // A song of My songs is kept by its id: its place in the list moves when others go.
  const fs::path best = replay.songFile.starts_with(MySongs::kFilePrefix)
                            ? folder_ / "best" / ("song-mine-" + replay.songFile.substr(std::string_view(MySongs::kFilePrefix).size()) + kExtension)
                            : BestOf(replay.song);
  std::error_code ec;
  if (fs::exists(best, ec)) {
    const ReplayFile::Decoded kept = ReplayFile::Load(best);
    // On an equal score the earlier run stays. A best file that cannot be decoded is overwritten
    // whatever its score was.
    if (kept.replay && kept.replay->score >= replay.score) return saved;
    if (!kept.replay) engine::Log::Warning("Replay: the best run of song ", replay.song, " ", kept.error, "; replaced");
  }
  if (std::string error = ReplayFile::Save(best, replay); !error.empty()) {
    engine::Log::Error("Replay: the best run of song ", replay.song, " could not be kept (", error, ")");
    saved.error = std::move(error);
    return saved;
  }
  saved.best = true;
  return saved;
}
