#pragma once
// The best results of the player's own songs, kept beside the player record under the
// settings key "mySongs" (the record's own song lists stay those of the catalogue): one
// JSON object from song id to {"star", "bestscore", "duration_play"}. Read when the game
// scene loads the record; every change is saved at once.
#include <map>
#include <string>

#include "game/ClassSongResult.h"

class MySongRecords {
 public:
  static constexpr const char* kKey = "mySongs";
  static constexpr const char* kUnreadableKey = "mySongs_unreadable";

  static void Load();
  static void Reset();
  // The song's best result (its index field is the song's current song index), or null;
  // valid until the records change or are read again.
  [[nodiscard]] static const ClassSongResult* Get(const std::string& id);
  // Raises the best score, stars and duration where the new ones are larger, and saves.
  static void ResultPlay(const std::string& id, int songIndex, int score, int star, float durationPlay);
  static void Forget(const std::string& id);

 private:
  static bool Save();
  static inline std::map<std::string, ClassSongResult> results_;
};
