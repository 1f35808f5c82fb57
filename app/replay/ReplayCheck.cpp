/*
 * Decides whether a replay can be played here by hashing the song's content file and comparing the
 * result with the digest stored in the replay. WhyUnplayable looks for the song first, then reads
 * its content, then compares digests, and returns the first reason it finds. A file key with the
 * My songs prefix is looked up by that key, while other replays go by their index into the
 * catalogue.
 */
#include "app/replay/ReplayCheck.h"

#include "content/loading/ContentLocation.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFiles.h"
#include "game/GameData.h"
#include "game/MySongs.h"

namespace app {

bool ContentDigestOf(const std::string& songFile, engine::Sha256Digest& digest, std::string& error) {
  // A key with no entry in My songs falls back to the packaged content path, so WhyUnplayable
  // looks up a removed song itself before coming here.
  const MySong* mine = MySongs::FromFileKey(songFile);
  const engine::FileBytes file = engine::ReadFileBytes(mine ? mine->ContentPath() : Orbrook::Content::ContentPath(songFile));
  if (!file) {
    error = file.error;
    return false;
  }
  digest = engine::Sha256(file.bytes);
  return true;
}

int ReplaySongIndex(const Replay& replay) {
  if (!replay.songFile.starts_with(MySongs::kFilePrefix)) return replay.song;
  const MySong* mine = MySongs::FromFileKey(replay.songFile);
  return mine ? MySongs::IndexOf(mine->id) : -1;
}

std::string WhyUnplayable(const Replay& replay) {
  if (replay.songFile.starts_with(MySongs::kFilePrefix)) {
    const MySong* mine = MySongs::FromFileKey(replay.songFile);
    if (!mine) return "is a run of a song of My songs that is not here any more";
    engine::Sha256Digest digest{};
    std::string error;
    if (!ContentDigestOf(replay.songFile, digest, error)) {
      return engine::Concat("needs the chart of ", mine->title, ", which cannot be read (", error, ")");
    }
    if (digest != replay.content) return engine::Concat("was recorded on another chart of ", mine->title, "; its notes would not match");
    return {};
  }
  // Must come before the index is used on SongFileList: with 10 songs, 0 to 9 pass and 10 is
  // refused.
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
