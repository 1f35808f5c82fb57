/*
 * Turns JSON into checked song descriptions, and a folder of them into an ordered catalogue.
 * LoadSongSet hands each file to LoadSongDescription, which reads the bytes and passes them to
 * ParseSongDescription, where the field checks live. Errors travel back as text, and the folder
 * level puts the file path in front. The first failure ends the load and may leave some songs in
 * the set, so callers must look at `error` before using `songs`.
 */
#include "tools/songs/SongDescription.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"

namespace songs {
namespace {

bool ValidStem(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

ParseResult ParseSongDescription(const std::string& text) {
  // With exceptions turned off, malformed text gives a discarded value instead of a throw. The
  // field reads below can still throw, hence the try block.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return {std::nullopt, "not a JSON object"};
  SongDescription s;
  s.sourceText = text;
  try {
    s.index = j.at("index").get<int>();
    s.stem = j.at("stem").get<std::string>();
    // The stem has to be read first because it is the fallback here. The fallback covers an absent
    // key only: a value that is not a string still throws.
    s.serverName = j.value("serverName", s.stem);
    s.title = j.at("title").get<std::string>();
    s.artist = j.value("artist", std::string());
    s.lockBy = j.at("lockBy").get<int>();
    s.style = j.at("style").get<std::string>();
    s.bpm = j.at("bpm").get<int>();
    s.lengthSeconds = j.at("length").get<double>();
    s.seed = j.at("seed").get<uint64_t>();
    auto key = MusicKey::Parse(j.at("key").get<std::string>());
    if (!key) return {std::nullopt, "key must look like \"A minor\" or \"F# major\""};
    s.key = *key;
    if (j.contains("form")) {
      for (const auto& item : j.at("form")) {
        // at() throws when an entry is not an array or is too short, so a bad shape ends in the
        // catch below.
        s.form.emplace_back(item.at(0).get<std::string>(), item.at(1).get<int>());
      }
    }
    if (j.contains("leadProgram")) s.leadProgram = j.at("leadProgram").get<int>();
    if (j.contains("chordProgram")) s.chordProgram = j.at("chordProgram").get<int>();
    if (j.contains("bassProgram")) s.bassProgram = j.at("bassProgram").get<int>();
  } catch (const nlohmann::json::exception& e) {
    return {std::nullopt, engine::Concat("bad or missing field: ", e.what())};
  }
  if (!ValidStem(s.stem)) return {std::nullopt, "stem must be 1-64 characters of a-z, 0-9, _ and -"};
  if (!ValidStem(s.serverName)) return {std::nullopt, "serverName must be 1-64 characters of a-z, 0-9, _ and -"};
  if (s.title.empty() || s.title.find('_') != std::string::npos || s.artist.find('_') != std::string::npos)
    return {std::nullopt, "title must be set; title and artist may not contain '_'"};
  if (s.bpm < 60 || s.bpm > 200) return {std::nullopt, "bpm must be 60..200"};
  if (s.lengthSeconds < 30 || s.lengthSeconds > 300) return {std::nullopt, "length must be 30..300 seconds"};
  for (const auto& [kind, bars] : s.form) {
    static const std::set<std::string> kKinds{"intro", "verse", "prechorus", "chorus", "bridge", "breakdown", "solo", "outro"};
    if (!kKinds.count(kind) || bars < 1 || bars > 32) return {std::nullopt, "form entries are [\"verse\", bars] with bars 1..32"};
  }
  // An unset program is skipped; a set one must be a MIDI program number counted from 0.
  for (const auto& p : {s.leadProgram, s.chordProgram, s.bassProgram}) {
    if (p && (*p < 0 || *p > 127)) return {std::nullopt, "programs are 0..127"};
  }
  return {std::move(s), {}};
}

ParseResult LoadSongDescription(const std::filesystem::path& file) {
  // Binary mode keeps line endings as they are, since sourceText must hold the file's exact bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, "cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  return ParseSongDescription(text.str());
}

SongSet LoadSongSet(const std::filesystem::path& folder) {
  SongSet set;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // A folder that cannot be opened yields an empty loop with `ec` set, which is reported here.
  if (ec) {
    set.error = engine::Concat(folder.string(), ": ", ec.message());
    return set;
  }
  // Directory order is unspecified; sorting makes the same bad file get reported first on each
  // run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    ParseResult r = LoadSongDescription(file);
    if (!r.song) {
      set.error = engine::Concat(file.string(), ": ", r.error);
      return set;
    }
    if (r.song->stem != file.stem().string()) {
      set.error = engine::Concat(file.string(), ": the file must be named after its stem \"", r.song->stem, "\"");
      return set;
    }
    set.songs.push_back(std::move(*r.song));
  }
  std::sort(set.songs.begin(), set.songs.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  std::set<std::string> names;
  for (size_t i = 0; i < set.songs.size(); ++i) {
    const SongDescription& s = set.songs[i];
    // After the sort, one comparison finds both gaps and duplicates: 0, 2 fails at position 1, and
    // 0, 1, 1 fails at position 2.
    if (s.index != static_cast<int>(i)) {
      set.error = engine::Concat(s.stem, ".json: index ", s.index, " breaks the sequence 0..", set.songs.size() - 1);
      return set;
    }
    // The prefixes keep the two kinds of name apart in one set, so a song whose serverName equals
    // its own stem does not clash with itself.
    if (!names.insert("stem:" + s.stem).second || !names.insert("server:" + s.serverName).second) {
      set.error = engine::Concat(s.stem, ".json: stem or server name used twice");
      return set;
    }
  }
  return set;
}

}  // namespace songs
