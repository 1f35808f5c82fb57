#include "game/UserData.h"

#include <cmath>
#include <limits>
#include <utility>
#include <nlohmann/json.hpp>

#include "game/GameData.h"
#include "game/LocalClock.h"

namespace {

using Json = nlohmann::ordered_json;

// Integers may come back as 3, 3.0 or 3e0 from another writer; a fraction or a value out of
// range is not an integer.
std::optional<int> ReadInt(const Json& value) {
  if (value.is_number_integer()) {
    const auto wide = value.get<std::int64_t>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(wide);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max()) {
      return std::nullopt;
    }
    return static_cast<int>(d);
  }
  return std::nullopt;
}

std::optional<double> ReadNumber(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// Readers that also hold a number to the range its field allows; a value outside it is
// unreadable and takes the field's default.
auto IntIn(int lowest, int highest) {
  return [lowest, highest](const Json& value) -> std::optional<int> {
    const std::optional<int> number = ReadInt(value);
    if (!number || *number < lowest || *number > highest) return std::nullopt;
    return number;
  };
}

auto NumberIn(double lowest, double highest) {
  return [lowest, highest](const Json& value) -> std::optional<double> {
    const std::optional<double> number = ReadNumber(value);
    if (!number || *number < lowest || *number > highest) return std::nullopt;
    return number;
  };
}

// The last moment the local clock can count: 9999-12-31 (ticks of 100 ns since 0001-01-01).
constexpr double kLatestTime = 315537897599.0;
constexpr int kMostIntegral = std::numeric_limits<int>::max();

std::optional<bool> ReadBool(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  return std::nullopt;
}

// Reads `key` of `object` into `out` when it is there with the right type; else records
// the key as defaulted and leaves `out` as it is.
template <class T, class Reader>
void ReadField(const Json& object, const char* key, T& out, Reader read, std::vector<std::string>& defaulted) {
  const auto it = object.find(key);
  if (it != object.end()) {
    if (auto value = read(*it)) {
      out = static_cast<T>(*value);
      return;
    }
  }
  defaulted.emplace_back(key);
}

template <class T, class Reader>
void ReadArray(const Json& object, const char* key, std::vector<T>& out, Reader read,
               std::vector<std::string>& defaulted) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) {
    defaulted.emplace_back(key);
    return;
  }
  const std::vector<T> fallback = out;
  std::vector<T> values;
  bool clean = true;
  for (size_t i = 0; i < it->size(); ++i) {
    auto value = read((*it)[i]);
    if (!value) clean = false;
    // A bad element takes the new record's value at its place (or the type's zero).
    values.push_back(value ? static_cast<T>(*value) : (i < fallback.size() ? fallback[i] : T{}));
  }
  if (!clean) defaulted.emplace_back(std::string(key) + "[]");
  out = std::move(values);
}

// A result of a song of the catalogue; its other values, when out of range, take a new
// result's (0). `clean` turns false when anything was dropped or defaulted.
std::optional<ClassSongResult> ReadSongResult(const Json& value, bool& clean) {
  if (!value.is_object()) {
    clean = false;
    return std::nullopt;
  }
  ClassSongResult result;
  std::vector<std::string> missing;
  ReadField(value, "index", result.index, IntIn(0, GameData::SongCount() - 1), missing);
  ReadField(value, "star", result.star, IntIn(0, 3), missing);
  ReadField(value, "bestscore", result.bestscore, IntIn(0, kMostIntegral), missing);
  ReadField(value, "duration_play", result.duration_play, NumberIn(0, 1e7), missing);
  if (!missing.empty()) clean = false;
  // Without its song index a result belongs to no song.
  for (const auto& key : missing) {
    if (key == "index") return std::nullopt;
  }
  return result;
}

}  // namespace

UserData UserData::NewRecord() {
  UserData record;
  const std::vector<int>& builtIn = GameData::BuiltInLockBy();
  record.listSongUnlocked.assign(GameData::SongFileList.size(), false);
  for (int p = 0; p < GameData::SongCount(); ++p) {
    const int i = GameData::GetIndexSong(p);
    if (i >= 0 && i < static_cast<int>(record.listSongUnlocked.size()) && i < static_cast<int>(builtIn.size())) {
      record.listSongUnlocked[i] = builtIn[i] == 0;
    }
  }
  record.listBallUnlocked = GameData::ballPrice;
  record.accCreatedTime = LocalClock::Now();
  return record;
}

int UserData::CheckUnlock(int indexSong) const {
  if (indexSong < 0 || indexSong >= static_cast<int>(GameData::LockBy.size())) return 0;
  if (indexSong < static_cast<int>(listSongUnlocked.size()) && listSongUnlocked[indexSong]) return 0;
  return GameData::LockBy[indexSong];
}

void UserData::Unlock(int indexSong) {
  if (indexSong < 0 || indexSong >= static_cast<int>(listSongUnlocked.size())) return;
  listSongUnlocked[indexSong] = true;
}

int UserData::GetSongUnlockAmount() const {
  int count = 0;
  for (bool unlocked : listSongUnlocked) count += unlocked ? 1 : 0;
  return count;
}

const ClassSongResult* UserData::GetResultOf(int index) const {
  for (const ClassSongResult& result : listSongResult) {
    if (result.index == index) return &result;
  }
  return nullptr;
}

ClassSongResult* UserData::GetResultOf(int index) {
  return const_cast<ClassSongResult*>(std::as_const(*this).GetResultOf(index));
}

void UserData::ResultPlay(int indexSong, int score, int star, float durationPlay) {
  for (ClassSongResult& result : listSongResult) {
    if (result.index != indexSong) continue;
    if (score > result.bestscore) result.bestscore = score;
    if (star > result.star) result.star = star;
    if (durationPlay > result.duration_play) result.duration_play = durationPlay;
    return;
  }
  listSongResult.push_back({indexSong, star, score, durationPlay});
}

std::string UserData::ToJson() const {
  Json results = Json::array();
  for (const ClassSongResult& r : listSongResult) {
    results.push_back(Json{{"index", r.index}, {"star", r.star}, {"bestscore", r.bestscore},
                           {"duration_play", r.duration_play}});
  }
  Json songs = Json::array();
  for (bool unlocked : listSongUnlocked) songs.push_back(unlocked);
  const Json record{
      {"listSongResult", results}, {"listSongUnlocked", songs},     {"listBallUnlocked", listBallUnlocked},
      {"isLoop", isLoop},          {"isIncreaseSpeed", isIncreaseSpeed}, {"coin", coin},
      {"indexLastSong", indexLastSong}, {"indexBallPick", indexBallPick}, {"countPlay", countPlay},
      {"accCreatedTime", accCreatedTime},
  };
  return record.dump();
}

UserData::ReadResult UserData::FromJson(std::string_view text) {
  ReadResult out;
  const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    out.error = "not valid JSON";
    return out;
  }
  if (!json.is_object()) {
    out.error = "not a JSON object";
    return out;
  }
  UserData record = NewRecord();
  record.accCreatedTime = 0;  // a record stored without it is stamped by the loader
  auto& d = out.defaulted;

  if (const auto it = json.find("listSongResult"); it != json.end() && it->is_array()) {
    record.listSongResult.clear();
    bool clean = true;
    for (const Json& entry : *it) {
      if (auto result = ReadSongResult(entry, clean)) record.listSongResult.push_back(*result);
    }
    if (!clean) d.emplace_back("listSongResult[]");
  } else {
    d.emplace_back("listSongResult");
  }
  std::vector<bool> songs(record.listSongUnlocked.begin(), record.listSongUnlocked.end());
  ReadArray(json, "listSongUnlocked", songs, ReadBool, d);
  record.listSongUnlocked = std::move(songs);
  // A ball is owned (0), unlocked by a video (-1) or priced.
  ReadArray(json, "listBallUnlocked", record.listBallUnlocked, IntIn(-1, kMostIntegral), d);
  ReadField(json, "isLoop", record.isLoop, ReadBool, d);
  ReadField(json, "isIncreaseSpeed", record.isIncreaseSpeed, ReadBool, d);
  ReadField(json, "coin", record.coin, IntIn(0, kMostIntegral), d);
  ReadField(json, "indexLastSong", record.indexLastSong, IntIn(0, GameData::SongCount() - 1), d);
  ReadField(json, "indexBallPick", record.indexBallPick,
            IntIn(0, static_cast<int>(GameData::BuiltInBallPrice().size()) - 1), d);
  ReadField(json, "countPlay", record.countPlay, IntIn(0, kMostIntegral), d);
  // An older record has no creation time: it reads 0, and is stamped by the loader.
  if (json.contains("accCreatedTime")) {
    ReadField(json, "accCreatedTime", record.accCreatedTime, NumberIn(0, kLatestTime), d);
  }
  out.record = std::move(record);
  return out;
}

bool UserData::FitToCatalogue() {
  bool changed = false;
  const UserData fresh = NewRecord();
  if (listSongUnlocked.size() != fresh.listSongUnlocked.size()) {
    const size_t kept = listSongUnlocked.size();
    listSongUnlocked.resize(fresh.listSongUnlocked.size());
    for (size_t i = kept; i < listSongUnlocked.size(); ++i) listSongUnlocked[i] = fresh.listSongUnlocked[i];
    changed = true;
  }
  if (listBallUnlocked.size() != fresh.listBallUnlocked.size()) {
    const size_t kept = listBallUnlocked.size();
    listBallUnlocked.resize(fresh.listBallUnlocked.size());
    for (size_t i = kept; i < listBallUnlocked.size(); ++i) listBallUnlocked[i] = fresh.listBallUnlocked[i];
    changed = true;
  }
  return changed;
}
