/*
 * Holds the state the scenes share: the song catalogue, the player record, the current run and the
 * content server's address. The song lists are filled at program start and again for a new App,
 * while the links wait for first use because they need the server's address. Load brings the
 * record from the settings store into memory, and Save writes it back whole as JSON. The song
 * queries combine the catalogue, which the remote check may have altered, with the record, and
 * those that need a record return a fallback while there is none.
 */
#include "game/GameData.h"

#include <ctime>
#include <string_view>

#include "engine/core/AppReset.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Paths.h"
#include "engine/storage/DataFiles.h"
#include "engine/storage/SettingsStore.h"
#include "game/LocalClock.h"
#include "game/LocalNotification.h"
#include "game/TagDefine.h"
#include "songs/SongCatalogue.h"

namespace {

// From the song descriptions: songs 0 to 2 are free; the time locks are 2, 4, 6, 8, 10, 12
// and 24 hours.
const std::vector<int> kLockBy(songs_catalogue::kSongLockBy.begin(), songs_catalogue::kSongLockBy.end());
// Has 18 entries, as many as BallSkins::kCount; keep the two in step when adding a skin.
const std::vector<int> kBallPrice{0, 3, -1, 4, -1, 5, -1, 6, -1, 7, -1, 8, -1, 9, -1, 9, -1, 10};

// Empty means not chosen yet: ContentBaseUrl then fills in the default.
std::string contentBaseUrl;

// The build's content server (NETSWISH_CONTENT_URL), else the content server's folder built
// with the game, beside the packaged assets.
std::string DefaultContentUrl() {
  if (const std::string_view built = NETSWISH_DEFAULT_CONTENT_URL; !built.empty()) return std::string(built);
  std::filesystem::path assets = engine::Paths::Assets().lexically_normal();
  if (!assets.has_filename()) assets = assets.parent_path();  // "…/assets/"
  return "file://" + (assets.parent_path() / "content-server").string();
}

void BuildLinks() {
  GameData::linkSongs.clear();
  for (int i = 0; i < songs_catalogue::kSongCount; ++i) {
    GameData::linkSongs.push_back(songs_catalogue::LinkSong(GameData::ContentBaseUrl(), i));
  }
}

// The catalogue is filled when the program starts, so it is there before any use.
struct CatalogueInit {
  CatalogueInit() { GameData::ResetCatalogue(); }
};
// Must stay below kLockBy, kBallPrice and contentBaseUrl: objects in one source file are
// constructed in the order they are written, and ResetCatalogue reads all three.
const CatalogueInit catalogueInit;

// A new App is a new run of the game: no record until the game scene loads it, no run, the
// content server of the App's own folders (a --content-url is set after the App is made),
// the built-in catalogue.
const engine::AppReset forgetWithEveryApp{[] {
  GameData::userData.reset();
  GameData::curSongIndex = -1;
  GameData::music_songname.clear();
  GameData::music_songfile.clear();
  GameData::StarBonusThrow = 0;
  GameData::StarBonusEarned = 0;
  GameData::isReviveYet = false;
  GameData::revive = {};
  GameData::isRevive = false;
  GameData::countLoop = 0;
  GameData::timeScaleBackup = 1;
  // Cleared before ResetCatalogue, which would otherwise rebuild the links at once from the
  // previous App's address.
  contentBaseUrl.clear();
  GameData::ResetCatalogue();
}};

}  // namespace

const std::vector<int>& GameData::BuiltInLockBy() { return kLockBy; }
const std::vector<int>& GameData::BuiltInBallPrice() { return kBallPrice; }

void GameData::ResetCatalogue() {
  SongFileList.clear();
  SongNameList.clear();
  Stt.clear();
  for (int i = 0; i < songs_catalogue::kSongCount; ++i) {
    SongFileList.emplace_back(songs_catalogue::kSongFileList[i]);
    SongNameList.emplace_back(songs_catalogue::kSongNameList[i]);
    Stt.push_back(i);
  }
  LockBy = kLockBy;
  ballPrice = kBallPrice;
  linkSongs.clear();
  // Without an address the links stay empty, so the program's start does not have to work out the
  // asset folder; EnsureCatalogue builds them later.
  if (!contentBaseUrl.empty()) BuildLinks();
}

void GameData::EnsureCatalogue() {
  if (linkSongs.empty()) BuildLinks();
}

// Trailing slashes go because paths are appended with their own leading slash. An empty address
// brings back the default, as BuildLinks asks ContentBaseUrl for it.
void GameData::SetContentBaseUrl(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  contentBaseUrl = std::move(url);
  BuildLinks();
}

const std::string& GameData::ContentBaseUrl() {
  if (contentBaseUrl.empty()) contentBaseUrl = DefaultContentUrl();
  return contentBaseUrl;
}

// Leaves userData set in every case: read from the store, or a new record when nothing is stored
// or the text cannot be read.
void GameData::Load() {
  EnsureCatalogue();
  if (!userData) userData = std::make_unique<UserData>(UserData::NewRecord());
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  if (store.HasKey(TagDefine::saveData)) {
    const std::string text = store.GetString(TagDefine::saveData);
    UserData::ReadResult read = UserData::FromJson(text);
    if (!read.record) {
      // Must come before Save, which overwrites the stored text with the new record.
      KeepAside(text, read.error);
      userData = std::make_unique<UserData>(UserData::NewRecord());
      Save();
    } else {
      userData = std::make_unique<UserData>(std::move(*read.record));
      std::string defaulted;
      for (const std::string& key : read.defaulted) defaulted += (defaulted.empty() ? "" : ", ") + key;
      if (!defaulted.empty()) {
        engine::Log::Warning("Player record: missing or unreadable values took a new record's defaults: ", defaulted);
      }
      // Sizes are taken before the fit, which changes the lists in place, so the warning can show
      // both.
      const size_t songs = userData->listSongUnlocked.size();
      const size_t balls = userData->listBallUnlocked.size();
      if (userData->FitToCatalogue()) {
        engine::Log::Warning("Player record: fitted its lists to the catalogue (songs ", songs, " -> ",
                             userData->listSongUnlocked.size(), ", balls ", balls, " -> ",
                             userData->listBallUnlocked.size(), ")");
      }
    }
  } else {
    Save();
  }
  // Zero stands for a record without a creation time; ScheduleNotiSong counts the time locks from
  // this moment.
  if (userData->accCreatedTime == 0) {
    userData->accCreatedTime = LocalClock::Now();
    Save();
  }
}

void GameData::KeepAside(const std::string& text, const std::string& why) {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  std::string key = TagDefine::saveData + "_unreadable";
  // Looks for a free key, so an earlier kept record is not overwritten: the suffix is _unreadable,
  // then _unreadable_2, _unreadable_3 and so on.
  for (int n = 2; store.HasKey(key); ++n) key = engine::Concat(TagDefine::saveData, "_unreadable_", n);
  store.SetString(key, text);

  const std::filesystem::path folder = engine::Paths::Data();
  std::filesystem::path file = folder / ("saveData-unreadable-" + engine::LocalStamp() + ".json");
  std::error_code ignored;
  // The error code overload does not throw; if the folder cannot be examined it returns false and
  // the search ends.
  for (int n = 2; std::filesystem::exists(file, ignored); ++n) {
    file = folder / engine::Concat("saveData-unreadable-", engine::LocalStamp(), "-", n, ".json");
  }
  // A failed write only changes the log line; the copy set in the store remains, and Load's Save
  // that follows commits it.
  const engine::FileResult written = engine::WriteFileAtomic(file, text);
  engine::Log::Error("Player record is unreadable (", why, "); kept it under the store key ", key,
                     written ? engine::Concat(" and in ", file.string()) : engine::Concat(" (", written.error, ")"),
                     " and started a new record");
}

engine::PendingSave GameData::Save() {
  EnsureCatalogue();
  if (!userData) userData = std::make_unique<UserData>(UserData::NewRecord());
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  store.SetString(TagDefine::saveData, userData->ToJson());
  // Committed on the store's disk thread: the frame goes on, the record is on disk in order.
  return engine::PendingSave(store.SaveInBackground());
}

// Inverts Stt, which gives each song's place in the list: with Stt {2, 0, 1}, place 0 belongs to
// song 1. A place not found is returned unchanged.
int GameData::GetIndexSong(int index) {
  EnsureCatalogue();
  for (size_t i = 0; i < Stt.size(); ++i) {
    if (Stt[i] == index) return static_cast<int>(i);
  }
  return index;
}

// The first song in list order whose CheckUnlock value is 1 to 999, or -1 when there is none.
int GameData::GetSongUnlockByCoin() {
  if (!userData) return -1;
  for (int p = 0; p < SongCount(); ++p) {
    const int i = GetIndexSong(p);
    const int lock = userData->CheckUnlock(i);
    if (lock > 0 && lock < 1000) return i;
  }
  return -1;
}

int GameData::GetSongUnlockByAds() {
  if (!userData) return -1;
  for (int p = 0; p < SongCount(); ++p) {
    const int i = GetIndexSong(p);
    if (userData->CheckUnlock(i) == -1) return i;
  }
  return -1;
}

int GameData::GetSongRandom() {
  if (!userData) return 0;
  std::vector<int> unlocked;
  for (int p = 0; p < SongCount(); ++p) {
    const int i = GetIndexSong(p);
    if (userData->CheckUnlock(i) == 0) unlocked.push_back(i);
  }
  // Needed before the draw: size() - 1 on an empty list would wrap round to a huge upper bound.
  if (unlocked.empty()) return 0;
  std::uniform_int_distribution<size_t> pick(0, unlocked.size() - 1);
  return unlocked[pick(Random())];
}

UnlockType GameData::GetUnlockType(int indexSong) {
  EnsureCatalogue();
  if (indexSong < 0 || indexSong >= static_cast<int>(LockBy.size())) return UnlockType::Default;
  const int lock = LockBy[indexSong];
  // Tested first, since the last line takes whatever is left as a soft currency price.
  if (lock > 1000) return UnlockType::Gift;
  if (lock == 0) return UnlockType::Default;
  if (lock == -1) return UnlockType::Ads;
  return UnlockType::Currency_Soft;
}

std::string GameData::TitleOf(int indexSong) {
  if (indexSong < 0 || indexSong >= static_cast<int>(SongNameList.size())) return {};
  const std::string& name = SongNameList[indexSong];
  // Cuts the name at its first underscore, so Moon_Band gives Moon; without one, find returns npos
  // and the whole name is kept.
  return name.substr(0, name.find('_'));
}

void GameData::ScheduleNotiSong() {
  EnsureCatalogue();
  LocalNotification* notification = LocalNotification::Instance();
  if (!notification || !userData) return;
  const int sinceCreation = engine::SaturatingInt(LocalClock::Now() - userData->accCreatedTime);
  for (int i = 0; i < static_cast<int>(LockBy.size()); ++i) {
    if (LockBy[i] > 1000) {
      // The delay is what remains of the lock: 7200 with 3000 elapsed since the record's creation
      // gives 4200. The subtraction is done in double and then clamped, so extreme clock values
      // cannot overflow an int.
      notification->ScheduleSong(TitleOf(i), engine::SaturatingInt(static_cast<double>(LockBy[i]) - sinceCreation));
    }
  }
}

engine::RandomStream& GameData::Random() {
  // Made at the first call and kept, so successive suggestions continue one sequence rather than
  // restart it.
  static engine::RandomStream random{"song-suggestions"};
  return random;
}
