#include "tools/import/ShelfEntry.h"

#include "engine/storage/Sha256.h"
#include "game/MySongDescription.h"

namespace song_import {

MySong ShelfEntry::Of(const ImportedSong& song, std::int64_t added) {
  MySong entry;
  entry.id = song.sourceSha256.substr(0, 16);
  entry.title = MySongDescription::CleanText(song.title);
  if (entry.title.empty()) entry.title = "My song";
  entry.artist = MySongDescription::CleanText(song.artist);
  entry.sourceName = MySongDescription::CleanText(song.sourceName);
  entry.kind = song.kind == MusicFileKind::Midi ? "midi" : "audio";
  entry.seconds = song.seconds;
  entry.bpm = song.bpm;
  entry.easyNotes = song.notes[songs::kEasy];
  entry.added = added;
  entry.contentSha256 = engine::ToHex(engine::Sha256(song.content));
  return entry;
}

}  // namespace song_import
