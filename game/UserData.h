#pragma once
// The saved player record: unlocked songs and balls, stars, best results, the last song and
// a few toggles. It is stored as one compact JSON object whose keys follow the order of the
// fields below; GameData loads and saves it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ClassSongResult.h"

class UserData {
 public:
  std::vector<ClassSongResult> listSongResult;
  std::vector<bool> listSongUnlocked;  // one per song
  std::vector<int> listBallUnlocked;   // one per ball: 0 owned, else its price or -1 (video)
  bool isLoop = false;
  bool isIncreaseSpeed = false;
  int coin = 3;  // stars
  int indexLastSong = 0;
  int indexBallPick = 0;
  int countPlay = 0;         // result screens shown so far
  double accCreatedTime = 0;  // seconds since 0001-01-01 local time (LocalClock)

  // A new player's record for the current catalogue: free songs unlocked, ball prices
  // copied, 3 stars, created now.
  [[nodiscard]] static UserData NewRecord();

  // 0 when the player has unlocked the song, else the song's current lock value.
  [[nodiscard]] int CheckUnlock(int indexSong) const;
  void Unlock(int indexSong);
  [[nodiscard]] int GetSongUnlockAmount() const;
  // The first result recorded for song `index`, or nothing.
  [[nodiscard]] const ClassSongResult* GetResultOf(int index) const;
  [[nodiscard]] ClassSongResult* GetResultOf(int index);
  // Raises the song's best score, stars and duration where the new ones are larger, or
  // records a first result.
  void ResultPlay(int indexSong, int score, int star, float durationPlay);

  // The saved form: compact JSON with the keys in field order.
  [[nodiscard]] std::string ToJson() const;

  struct ReadResult;
  // Maps a stored text onto a record. Missing keys, values of the wrong type and numbers
  // out of their field's range (negative stars or counts, a song or ball index outside the
  // catalogue, a time beyond the year 9999) take the defaults of a new record, except
  // `accCreatedTime`, which reads 0 so the caller can stamp it; a result of a song outside
  // the catalogue is dropped. Numbers are accepted in any form a JSON writer produces (3,
  // 3.0, 3e0).
  [[nodiscard]] static ReadResult FromJson(std::string_view text);

  // Fits the song and ball arrays to the catalogue sizes: new entries get a new record's
  // defaults, extra ones are dropped. True when anything changed.
  bool FitToCatalogue();

  bool operator==(const UserData&) const = default;
};

// What reading a stored text found.
struct UserData::ReadResult {
  std::optional<UserData> record;      // empty when the text is not a JSON object
  std::string error;                   // why there is no record
  // Keys missing, of the wrong type or out of range (defaults used); a missing
  // `accCreatedTime` is not listed (records stored before it existed lack it).
  std::vector<std::string> defaulted;
};
