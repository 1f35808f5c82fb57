// Any stored text given to the player record's reader (an old, damaged or edited record)
// gives a record whose every number is in its range, or no record with a reason, and the
// record read saves and reads back to itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "game/GameData.h"
#include "game/UserData.h"

namespace {

using fuzz_support::Check;

void CheckRanges(const UserData& u) {
  Check(u.coin >= 0 && u.countPlay >= 0);
  Check(u.indexLastSong >= 0 && u.indexLastSong < GameData::SongCount());
  Check(u.indexBallPick >= 0 && u.indexBallPick < static_cast<int>(GameData::BuiltInBallPrice().size()));
  Check(std::isfinite(u.accCreatedTime) && u.accCreatedTime >= 0 && u.accCreatedTime < 3.2e11);
  for (int ball : u.listBallUnlocked) Check(ball >= -1);
  for (const ClassSongResult& r : u.listSongResult) {
    Check(r.index >= 0 && r.index < GameData::SongCount());
    Check(r.star >= 0 && r.star <= 3 && r.bestscore >= 0);
    Check(std::isfinite(r.duration_play) && r.duration_play >= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  UserData::ReadResult read = UserData::FromJson(text);
  if (!read.record) {
    Check(!read.error.empty());
    return 0;
  }
  UserData& record = *read.record;
  CheckRanges(record);
  record.FitToCatalogue();
  Check(record.listSongUnlocked.size() == static_cast<std::size_t>(GameData::SongCount()));
  // What the game does with a record: unlock checks, counts, a result.
  int unlocked = 0;
  for (int song = -1; song <= GameData::SongCount(); ++song) unlocked += record.CheckUnlock(song) == 0 ? 1 : 0;
  Check(record.GetSongUnlockAmount() <= GameData::SongCount());
  record.ResultPlay(record.indexLastSong, 100, 2, 30);
  CheckRanges(record);
  const UserData::ReadResult again = UserData::FromJson(record.ToJson());
  Check(again.record.has_value() && again.defaulted.empty() && *again.record == record);
  return unlocked >= 0 ? 0 : 0;
}
