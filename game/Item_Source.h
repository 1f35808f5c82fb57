#pragma once
// Where a play or an ad request was started; reported with analytics. `Others` and `home`
// exist for the reports' sake and are not used by the game.
#include <cstdint>

enum class Item_Source : std::int32_t {
  Songlist = 0,  // the song list, and the very first launch
  Replay = 1,
  Suggestion = 2,
  Others = 3,
  result_game = 4,
  continue_game = 5,
  home = 6,
  shop = 7,
};
