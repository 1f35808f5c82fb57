#pragma once
// The song audio cache in the data folder: `<stem>.mp3` holds the bytes exactly as served,
// and a settings key of the same name (value 1) marks a song as cached. The file is written
// first (to a temporary file, renamed into place) and the marker stored only once the file
// is there, so a marker never promises a file that was not written.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class SettingsStore;
}

class SongAudioCache {
 public:
  // The audio file name of a song: its stem + ".mp3".
  [[nodiscard]] static std::string FileName(const std::string& stem) { return stem + ".mp3"; }
  [[nodiscard]] static std::filesystem::path CachePath(const std::string& fileName);
  // The song as packaged with the game (the first songs of the catalogue).
  [[nodiscard]] static std::filesystem::path PackagePath(const std::string& fileName);

  [[nodiscard]] static bool HasMarker(const std::string& fileName);
  [[nodiscard]] static bool FileExists(const std::string& fileName);

  // Writes the cached file and then stores and saves its marker. False (an error logged, no
  // marker stored, nothing half-written left behind) when the file could not be written.
  static bool Store(const std::string& fileName, std::span<const std::uint8_t> bytes);
  // The same on the settings store's disk thread, so a frame never waits for the disk; the
  // marker still follows the file, and a store closing finishes it first.
  static void StoreInBackground(const std::string& fileName, std::shared_ptr<const std::vector<std::uint8_t>> bytes);
  // A cached copy that cannot be used: the marker is removed (with a warning saying why) and
  // an unreadable file is moved aside as `<name>.corrupt-...`, so the song is fetched again.
  static void Forget(const std::string& fileName, const std::string& why, bool fileIsBad);

 private:
  static bool WriteAndMark(const std::filesystem::path& path, const std::string& fileName,
                           std::span<const std::uint8_t> bytes, engine::SettingsStore& store);
};
