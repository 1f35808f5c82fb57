#pragma once
// The My songs description of an imported song.
#include <cstdint>

#include "game/MySong.h"
#include "tools/import/SongImporter.h"

namespace song_import {

class ShelfEntry {
 public:
  // `added`: seconds since 1970.
  [[nodiscard]] static MySong Of(const ImportedSong& song, std::int64_t added);
};

}  // namespace song_import
