#include "app/replay/ReplayCheck.h"

#include "content/loading/ContentLocation.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFiles.h"
#include "game/GameData.h"

namespace app {

bool ContentDigestOf(const std::string& songFile, engine::Sha256Digest& digest, std::string& error) {
  const engine::FileBytes file = engine::ReadFileBytes(Orbrook::Content::ContentPath(songFile));
  if (!file) {
    error = file.error;
    return false;
  }
  digest = engine::Sha256(file.bytes);
  return true;
}

std::string WhyUnplayable(const Replay& replay) {
  if (replay.song < 0 || replay.song >= GameData::SongCount()) {
    return engine::Concat("is a run of song ", replay.song, ", which this game does not have (it has songs 0 to ",
                          GameData::SongCount() - 1, ")");
  }
  const std::string& here = GameData::SongFileList[static_cast<size_t>(replay.song)];
  if (here != replay.songFile) {
    return engine::Concat("is a run of '", replay.songFile, "', but song ", replay.song, " here is '", here, "'");
  }
  engine::Sha256Digest digest{};
  std::string error;
  if (!ContentDigestOf(here, digest, error)) {
    return engine::Concat("needs the content of song ", replay.song, ", which cannot be read (", error, ")");
  }
  if (digest != replay.content) {
    return engine::Concat("was recorded on other content for song ", replay.song, " ('", here,
                          "'); its notes would not match");
  }
  return {};
}

}  // namespace app
