#include "audio/SongAudioCache.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/OutsideText.h"
#include "engine/core/Paths.h"
#include "engine/storage/DataFiles.h"
#include "engine/storage/SettingsStore.h"

std::filesystem::path SongAudioCache::CachePath(const std::string& fileName) { return engine::Paths::Data() / fileName; }

std::filesystem::path SongAudioCache::PackagePath(const std::string& fileName) {
  const auto& assets = engine::Paths::Assets();
  return assets.empty() ? std::filesystem::path() : assets / fileName;
}

bool SongAudioCache::HasMarker(const std::string& fileName) { return engine::SettingsStore::Instance().HasKey(fileName); }

bool SongAudioCache::FileExists(const std::string& fileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(CachePath(fileName), ec);
}

bool SongAudioCache::Store(const std::string& fileName, std::span<const std::uint8_t> bytes) {
  const auto written = engine::WriteFileAtomic(CachePath(fileName), bytes);
  if (!written) {
    engine::Log::Error("Song cache: could not write ", fileName, " (", written.error, "); the song is not cached");
    return false;
  }
  auto& store = engine::SettingsStore::Instance();
  store.SetInt(fileName, 1);
  store.Save();
  return true;
}

void SongAudioCache::Forget(const std::string& fileName, const std::string& why, bool fileIsBad) {
  engine::Log::Warning("Song cache: ", fileName, " cannot be used (", engine::OutsideText(why), "); fetching it again");
  auto& store = engine::SettingsStore::Instance();
  store.DeleteKey(fileName);
  store.Save();
  if (fileIsBad && FileExists(fileName)) {
    const auto moved = engine::QuarantineFile(CachePath(fileName));
    if (moved) {
      engine::Log::Warning("Song cache: kept the unreadable file as ", moved.path.string());
    } else {
      engine::Log::Error("Song cache: could not move the unreadable file aside: ", moved.error);
    }
  }
}
