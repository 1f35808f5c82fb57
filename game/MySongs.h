#pragma once
// The player's own songs ("My songs"), kept in the data folder under `my-songs/`, one
// folder per song named by its id: `chart.bin` (the chart, encrypted like our songs'),
// `audio.mp3` and `song.json` (MySongDescription). They are listed after the catalogue and
// share its song index space: My song n is song index MySongs::FirstIndex() + n, so a run,
// the result screen and a replay take them as they take any song.
//
// A song is added whole or not at all: its files are written into a hidden folder
// (`.incoming-<id>-<pid>`) inside `my-songs/`, synced, and the folder is renamed into place;
// an import cut short by a crash leaves only such a folder, removed the next time the shelf
// is read. A song folder whose description or files are missing or unreadable is skipped
// with a warning, never deleted.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "game/MySong.h"

class MySongs {
 public:
  static constexpr const char* kFolderName = "my-songs";
  // The prefix of a My song's file key (GameData::music_songfile): "my-songs/<id>".
  static constexpr const char* kFilePrefix = "my-songs/";

  [[nodiscard]] static std::filesystem::path Folder();
  // Reads the shelf from the data folder (oldest import first). Called when the game scene
  // is built; a new App starts with an empty shelf until then.
  static void Load();
  static void Reset();
  [[nodiscard]] static const std::vector<MySong>& List() { return songs_; }
  [[nodiscard]] static int Count() { return static_cast<int>(songs_.size()); }

  // Song indices: My song n is FirstIndex() + n.
  [[nodiscard]] static int FirstIndex();
  [[nodiscard]] static bool IsMySong(int songIndex);
  [[nodiscard]] static const MySong* AtIndex(int songIndex);
  [[nodiscard]] static int IndexOf(const std::string& id);  // -1 when there is none
  [[nodiscard]] static std::string FileKey(const MySong& song) { return kFilePrefix + song.id; }
  // The song's name as the catalogue writes names: "Title_Artist" (underscores in the title
  // become spaces, so the two stay apart).
  [[nodiscard]] static std::string DisplayName(const MySong& song);
  // The song a file key names, or null.
  [[nodiscard]] static const MySong* FromFileKey(const std::string& key);

  struct AddResult {
    bool ok = false;
    bool alreadyThere = false;  // the same file was imported before: nothing was written
    int songIndex = -1;
    std::string error;
  };
  // Stores a new song (its id, title... set; folder ignored) with its chart and audio.
  static AddResult Add(MySong song, std::span<const std::uint8_t> content, std::span<const std::uint8_t> mp3);
  // Removes the song and its record; false with `error` when its folder cannot be removed.
  static bool Remove(int songIndex, std::string& error);

 private:
  static inline std::vector<MySong> songs_;
};
