#pragma once
// The song audio cache in the data folder: `<stem>.mp3` holds the bytes exactly as served,
// and a settings key of the same name (value 1) marks a song as cached. The file is written
// first (to a temporary file, renamed into place) and the marker stored only once the file
// is there, so a marker never promises a file that was not written.
//
// The cache never takes the disk's last space: a song is stored only if the cache stays
// within its size limit and the disk keeps its reserve free afterwards; to make room the
// songs played least recently (a file's modification time is its last play) are removed
// first. A song that still does not fit is not cached, and plays all the same.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class SettingsStore;
}

// How much the cache may take.
struct SongCacheLimits {
  std::uint64_t maxBytes = std::uint64_t{512} << 20;     // all cached songs together
  std::uint64_t reserveBytes = std::uint64_t{64} << 20;  // free space the disk keeps after a store
};

class SongAudioCache {
 public:
  // The audio file name of a song: its stem + ".mp3".
  [[nodiscard]] static std::string FileName(const std::string& stem) { return stem + ".mp3"; }
  [[nodiscard]] static std::filesystem::path CachePath(const std::string& fileName);
  // The song as packaged with the game (the first songs of the catalogue).
  [[nodiscard]] static std::filesystem::path PackagePath(const std::string& fileName);

  [[nodiscard]] static bool HasMarker(const std::string& fileName);
  [[nodiscard]] static bool FileExists(const std::string& fileName);

  // Makes room within `limits`, writes the cached file and then stores and saves its
  // marker. False (logged, no marker stored, nothing half-written left behind) when there
  // is no room or the file could not be written.
  static bool Store(const std::string& fileName, std::span<const std::uint8_t> bytes, const SongCacheLimits& limits);
  // The same on the settings store's disk thread, so a frame never waits for the disk; the
  // marker still follows the file, and a store closing finishes it first.
  static void StoreInBackground(const std::string& fileName, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                const SongCacheLimits& limits);
  // Records a play of a cached song, so that it is among the last to be removed (on the
  // store's disk thread).
  static void Touch(const std::string& fileName);
  // A cached copy that cannot be used: the marker is removed (with a warning saying why) and
  // an unreadable file is moved aside as `<name>.corrupt-...`, so the song is fetched again.
  static void Forget(const std::string& fileName, const std::string& why, bool fileIsBad);

 private:
  // Removes least recently played songs of `folder` other than `fileName` until `bytes` more fit.
  static bool MakeRoom(const std::filesystem::path& folder, const std::string& fileName, std::uint64_t bytes,
                       const SongCacheLimits& limits, engine::SettingsStore& store);
  static bool MakeRoomWriteAndMark(const std::filesystem::path& folder, const std::string& fileName,
                                   std::span<const std::uint8_t> bytes, const SongCacheLimits& limits,
                                   engine::SettingsStore& store);
};
