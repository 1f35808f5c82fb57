#pragma once
// The song catalogue, the ball prices, the values one run shares between the game's parts,
// and the player record with its load and save. Everything is static: the catalogue lives
// for the run of the game (the remote overrides may change `LockBy` in memory), the record
// from the game scene's creation on. A new App starts all of it afresh, as a new process
// would (engine/core/AppReset.h).
//
// Lock values (`LockBy`): 0 free, -1 unlocked by a rewarded video, 1..1000 a price in
// stars, above 1000 unlocks by itself that many seconds after the record was created.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RandomStream.h"
#include "engine/storage/PendingSave.h"
#include "game/ClassRevive.h"
#include "game/UnlockType.h"
#include "game/UserData.h"

class GameData {
 public:
  // The catalogue, indexed by song index (`ballPrice` by ball index).
  static inline std::vector<std::string> SongFileList;
  static inline std::vector<std::string> SongNameList;
  static inline std::vector<int> Stt;  // display position of each song
  static inline std::vector<int> LockBy;
  static inline std::vector<std::string> linkSongs;  // audio address on the content server
  static inline std::vector<int> ballPrice;

  // Per-run and process values.
  static inline std::unique_ptr<UserData> userData;
  static inline int curSongIndex = -1;
  static inline std::string music_songname;
  static inline std::string music_songfile;
  static inline int StarBonusThrow = 0;
  static inline int StarBonusEarned = 0;
  static inline bool isReviveYet = false;
  static inline ClassRevive revive;
  static inline bool isRevive = false;
  static inline int countLoop = 0;
  static inline float timeScaleBackup = 1;

  // The lock values built into the game, before any remote override.
  [[nodiscard]] static const std::vector<int>& BuiltInLockBy();
  [[nodiscard]] static const std::vector<int>& BuiltInBallPrice();

  // Fills the catalogue from the generated song table (done at program start; tests call it
  // to undo overrides). `linkSongs` follows the content base URL.
  static void ResetCatalogue();
  // Default: the content-server folder built beside the packaged assets, as a file:// address.
  // Set it once the App is made (a new App goes back to the default).
  static void SetContentBaseUrl(std::string url);
  [[nodiscard]] static const std::string& ContentBaseUrl();

  // Loads the record stored under "saveData", or creates and stores a new one. A stored
  // text that cannot be read is kept aside (store key "saveData_unreadable", and a file in
  // the data folder) before the game goes on with a new record.
  static void Load();
  // Writes the whole record (a new one when there is none) and flushes the store in the
  // background, in order with its other saves. The answer is true once it is on disk and
  // false when the store could not write it (logged); reading it waits for the commit.
  static engine::PendingSave Save();

  [[nodiscard]] static int GetIndexSong(int index);
  [[nodiscard]] static int GetSongUnlockByCoin();
  [[nodiscard]] static int GetSongUnlockByAds();
  // A random unlocked song, all with equal chance; 0 when none is unlocked.
  [[nodiscard]] static int GetSongRandom();
  [[nodiscard]] static UnlockType GetUnlockType(int indexSong);
  // Schedules an unlock notification for every time-locked song.
  static void ScheduleNotiSong();

  [[nodiscard]] static int SongCount() { return static_cast<int>(SongFileList.size()); }
  // The title part of a display name (before the first underscore).
  [[nodiscard]] static std::string TitleOf(int indexSong);

  // The random source of GetSongRandom, from the run's seed; tests may pin it.
  [[nodiscard]] static engine::RandomStream& Random();

 private:
  static void EnsureCatalogue();
  static void KeepAside(const std::string& text, const std::string& why);
};
