#pragma once
// One song the player imported (see MySongs): what its description file says, and where
// its files are. The chart and the audio have fixed names in the song's folder, never names
// read from the description.
#include <cstdint>
#include <filesystem>
#include <string>

struct MySong {
  std::string id;          // the folder's name: 16 hex digits of the imported file's SHA-256
  std::string title;
  std::string artist;      // may be empty
  std::string sourceName;  // the file it came from
  std::string kind;        // "midi" or "audio"
  double seconds = 0;
  double bpm = 0;
  int easyNotes = 0;
  std::int64_t added = 0;  // when it was imported, seconds since 1970
  std::string contentSha256;
  std::filesystem::path folder;  // set when read from the data folder

  static constexpr const char* kContentFile = "chart.bin";
  static constexpr const char* kAudioFile = "audio.mp3";
  static constexpr const char* kDescriptionFile = "song.json";
  [[nodiscard]] std::filesystem::path ContentPath() const { return folder / kContentFile; }
  [[nodiscard]] std::filesystem::path AudioPath() const { return folder / kAudioFile; }
};
