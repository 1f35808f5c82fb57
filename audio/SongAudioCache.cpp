/*
 * Keeps songs as files in the data folder, each vouched for by a settings key of the same name. A
 * store goes through MakeRoom, an atomic file write and then the marker, either directly on the
 * caller's thread or as a job on the settings store's disk thread. Touch renews a file's
 * modification time, and MakeRoom sorts by that time to choose which songs leave. Forget withdraws
 * the marker and, for a bad file, moves the file out of the way.
 */
#include "audio/SongAudioCache.h"

#include <algorithm>
#include <utility>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/OutsideText.h"
#include "engine/core/Paths.h"
#include "engine/storage/DataFiles.h"
#include "engine/storage/SettingsStore.h"

std::filesystem::path SongAudioCache::CachePath(const std::string& fileName) { return engine::Paths::Data() / fileName; }

std::filesystem::path SongAudioCache::PackagePath(const std::string& fileName) {
  const auto& assets = engine::Paths::Assets();
  // Without an assets folder the result is an empty path, not a bare file name that would be
  // looked up in the working directory.
  return assets.empty() ? std::filesystem::path() : assets / fileName;
}

bool SongAudioCache::HasMarker(const std::string& fileName) { return engine::SettingsStore::Instance().HasKey(fileName); }

bool SongAudioCache::FileExists(const std::string& fileName) {
  // The error_code overload does not throw on a file system error; the file then counts as absent.
  std::error_code ec;
  return std::filesystem::is_regular_file(CachePath(fileName), ec);
}

namespace {

struct CachedSong {
  std::filesystem::path path;
  std::uint64_t bytes = 0;
  std::filesystem::file_time_type lastPlayed;
};

// Every cached song in `folder`, the least recently played first.
std::vector<CachedSong> CachedSongs(const std::filesystem::path& folder) {
  std::vector<CachedSong> songs;
  std::error_code error;
  // An error opening or reading the folder ends the loop, so a missing folder gives an empty list
  // and a later failure gives the songs found so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code info;
    if (name.starts_with('.') || it->path().extension() != ".mp3" || !it->is_regular_file(info)) continue;
    const auto bytes = it->file_size(info);
    const auto time = it->last_write_time(info);
    if (!info) songs.push_back({it->path(), bytes, time});
  }
  std::sort(songs.begin(), songs.end(), [](const auto& a, const auto& b) { return a.lastPlayed < b.lastPlayed; });
  return songs;
}

std::uint64_t FreeBytes(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  // A failed query counts as no free space, so with a reserve above zero the final fits() check in
  // MakeRoom refuses the song.
  return error ? 0 : space.available;
}

}  // namespace

bool SongAudioCache::MakeRoom(const std::filesystem::path& folder, const std::string& fileName, std::uint64_t bytes,
                              const SongCacheLimits& limits, engine::SettingsStore& store) {
  std::vector<CachedSong> songs = CachedSongs(folder);
  std::uint64_t replaced = 0;  // the song's own older copy goes when the new one is renamed over it
  std::uint64_t total = 0;
  for (const CachedSong& song : songs) {
    // The song's own older copy stays out of the total because the new file takes its place. With
    // 100 MiB cached, 4 of them an older copy of this song, total is 96 MiB.
    if (song.path.filename() == fileName) replaced = song.bytes;
    else total += song.bytes;
  }
  // The old copy must not be picked for removal either: it stays in place until the new file
  // replaces it.
  std::erase_if(songs, [&](const CachedSong& song) { return song.path.filename() == fileName; });
  // The temporary copy is written while the old one is still there.
  const auto fits = [&] { return total + bytes <= limits.maxBytes && FreeBytes(folder) >= bytes + limits.reserveBytes; };
  // Which songs go, the least recently played first, until the new one would fit.
  std::vector<CachedSong> leaving;
  std::uint64_t freed = 0;
  // Predicts the result of removing `more` bytes before anything is deleted. With a limit of 512
  // MiB, a total of 510 and a new song of 6, 516 is too much; dropping a 5 MiB song gives 511,
  // which fits. `more` is a sum of songs counted in total, so the unsigned subtraction cannot
  // wrap.
  const auto fitsWithout = [&](std::uint64_t more) {
    return total - more + bytes <= limits.maxBytes && FreeBytes(folder) + more >= bytes + limits.reserveBytes;
  };
  for (const CachedSong& song : songs) {
    if (fitsWithout(freed)) break;
    leaving.push_back(song);
    freed += song.bytes;
  }
  if (!leaving.empty()) {
    // Markers first, then files, as a store writes file first, then marker: a crash between
    // the two leaves a file without its marker (fetched again when played), never a marker
    // that promises a file that is gone.
    for (const CachedSong& song : leaving) store.DeleteKey(song.path.filename().string());
    // One save covers all the removed markers, and it is requested before the first file is
    // deleted.
    store.Save();
    for (const CachedSong& song : leaving) {
      std::error_code error;
      std::filesystem::remove(song.path, error);
      // A file that could not be removed still takes up space, so it stays in total. The check
      // after the loop therefore works with what was really freed, not with the prediction.
      if (error) continue;
      total -= song.bytes;
      engine::Log::Info("Song cache: removed ", song.path.filename().string(), " (", song.bytes,
                        " bytes), the song played least recently, to make room");
    }
  }
  if (fits()) return true;
  engine::Log::Warning("Song cache: no room for ", fileName, " (", bytes, " bytes; the cache holds ", total + replaced,
                       " of at most ", limits.maxBytes, " bytes and the disk keeps ", limits.reserveBytes,
                       " bytes free); the song plays without being cached");
  return false;
}

void SongAudioCache::Touch(const std::string& fileName) {
  // On the disk thread like the stores: a frame never waits for the file system.
  engine::SettingsStore::Instance().RunInBackground([path = CachePath(fileName)](engine::SettingsStore&) {
    std::error_code error;
    // A failure, such as the file having been removed in the meantime, is ignored: only the order
    // of removal depends on this time, not whether the song can be played.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), error);
  });
}

bool SongAudioCache::Store(const std::string& fileName, std::span<const std::uint8_t> bytes,
                           const SongCacheLimits& limits) {
  return MakeRoomWriteAndMark(engine::Paths::Data(), fileName, bytes, limits, engine::SettingsStore::Instance());
}

bool SongAudioCache::MakeRoomWriteAndMark(const std::filesystem::path& folder, const std::string& fileName,
                                          std::span<const std::uint8_t> bytes, const SongCacheLimits& limits,
                                          engine::SettingsStore& store) {
  // Room is made before the write, so a refused song touches neither its own file nor its marker.
  if (!MakeRoom(folder, fileName, bytes.size(), limits, store)) return false;
  const auto written = engine::WriteFileAtomic(folder / fileName, bytes);
  if (!written) {
    engine::Log::Error("Song cache: could not write ", fileName, " (", written.error, "); the song is not cached");
    return false;
  }
  store.SetInt(fileName, 1);
  store.Save();
  return true;
}

// The job may run after this call has returned, so it captures the folder, name and limits by
// value and shares ownership of the buffer. The caller may drop its own pointer at once, but must
// not change the bytes afterwards.
void SongAudioCache::StoreInBackground(const std::string& fileName, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                       const SongCacheLimits& limits) {
  // The job dereferences the pointer without a check, so null has to be turned away here; nothing
  // is stored or logged then.
  if (!bytes) return;
  // On the store's disk thread, in order with its saves: room made, the file, then its marker.
  engine::SettingsStore::Instance().RunInBackground(
      [folder = engine::Paths::Data(), fileName, bytes = std::move(bytes), limits](engine::SettingsStore& store) {
        (void)MakeRoomWriteAndMark(folder, fileName, *bytes, limits, store);
      });
}

void SongAudioCache::Forget(const std::string& fileName, const std::string& why, bool fileIsBad) {
  engine::Log::Warning("Song cache: ", fileName, " cannot be used (", engine::OutsideText(why), "); fetching it again");
  auto& store = engine::SettingsStore::Instance();
  // The marker goes whatever `fileIsBad` says, since HasMarker must no longer vouch for this copy.
  store.DeleteKey(fileName);
  store.Save();
  // With `fileIsBad` false a file of this name stays where it is. The existence check keeps a file
  // that is already gone from being reported as a failed move.
  if (fileIsBad && FileExists(fileName)) {
    const auto moved = engine::QuarantineFile(CachePath(fileName));
    if (moved) {
      engine::Log::Warning("Song cache: kept the unreadable file as ", moved.path.string());
    } else {
      engine::Log::Error("Song cache: could not move the unreadable file aside: ", moved.error);
    }
  }
}
