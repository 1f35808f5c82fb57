/*
 * Keeps the best results in a map by song id and mirrors it to the settings store as one JSON
 * text. Load replaces the map from that text; ResultPlay and Forget change the map and write all
 * of it again through Save. The id is the key because song indexes shift when a song is removed,
 * so Get looks the index up afresh at each call.
 */
#include "game/MySongRecords.h"

#include <nlohmann/json.hpp>

#include "engine/core/AppReset.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/MySongDescription.h"
#include "game/MySongs.h"

namespace {

using Json = nlohmann::ordered_json;

// A new App has read no records yet.
const engine::AppReset forgetWithEveryApp{[] { MySongRecords::Reset(); }};

// A play longer than a day is no play's length.
constexpr double kLongestPlaySeconds = 86400;

// A missing, non-numeric or out-of-range value counts as 0 and is not clamped: with high = 3, a
// stored 4 gives 0, while 2.7 is cut to 2.
int IntIn(const Json& value, const char* key, int high) {
  const auto it = value.find(key);
  if (it == value.end() || !it->is_number()) return 0;
  const double v = it->get<double>();
  return v >= 0 && v <= high ? static_cast<int>(v) : 0;
}

}  // namespace

void MySongRecords::Reset() { results_.clear(); }

void MySongRecords::Load() {
  results_.clear();
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  if (!store.HasKey(kKey)) return;
  const std::string stored = store.GetString(kKey);
  const Json json = Json::parse(stored, nullptr, false);
  // Text that failed to parse gives a discarded value, which is no object either, so one test
  // covers both cases.
  if (!json.is_object()) {
    // Kept under a key of its own (as the player record's), so the next save loses nothing.
    store.SetString(kUnreadableKey, stored);
    engine::Log::Warning("My songs' records are unreadable; kept as ", kUnreadableKey, " and started again");
    return;
  }
  for (const auto& [id, value] : json.items()) {
    if (!MySongDescription::IsId(id) || !value.is_object()) continue;
    ClassSongResult r;
    r.star = IntIn(value, "star", 3);
    r.bestscore = IntIn(value, "bestscore", 2000000000);
    const auto d = value.find("duration_play");
    const double seconds = d != value.end() && d->is_number() ? d->get<double>() : 0;
    r.duration_play = seconds >= 0 && seconds <= kLongestPlaySeconds ? static_cast<float>(seconds) : 0;
    results_[id] = r;
  }
}

const ClassSongResult* MySongRecords::Get(const std::string& id) {
  const auto it = results_.find(id);
  if (it == results_.end()) return nullptr;
  // Becomes -1 when the id is not among the loaded songs.
  it->second.index = MySongs::IndexOf(id);
  return &it->second;
}

void MySongRecords::ResultPlay(const std::string& id, int songIndex, int score, int star, float durationPlay) {
  // try_emplace leaves an existing entry alone. Each field is then raised by itself, so a result
  // can mix plays: 900 points with 2 stars, then 1000 with 1 star, gives 1000 with 2.
  auto [it, added] = results_.try_emplace(id, ClassSongResult{songIndex, star, score, durationPlay});
  if (!added) {
    ClassSongResult& r = it->second;
    if (score > r.bestscore) r.bestscore = score;
    if (star > r.star) r.star = star;
    if (durationPlay > r.duration_play) r.duration_play = durationPlay;
  }
  Save();
}

void MySongRecords::Forget(const std::string& id) {
  if (results_.erase(id) > 0) Save();
}

bool MySongRecords::Save() {
  Json json = Json::object();
  // The index is left out, as it holds only for the current order of songs.
  for (const auto& [id, r] : results_) json[id] = {{"star", r.star}, {"bestscore", r.bestscore}, {"duration_play", r.duration_play}};
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  store.SetString(kKey, json.dump());
  return store.Save();
}
