#pragma once
// The fonts text is drawn in (engine-internal). Names ("regular", "bold", "mono") map to
// candidate files in the assets' fonts.json, e.g.
//   {"regular": ["fonts/Game.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]}
// (relative paths are inside the assets folder); the first file that exists wins. Without the
// file, or for a name it lacks, a built-in list of the usual DejaVu locations is tried. A
// name with no usable file is logged once and its text is skipped.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/SdlHandles.h"

namespace engine {

class FontLibrary {
 public:
  // Reads fonts.json from the assets folder (a missing or broken file falls back, logged).
  FontLibrary();

  // The font `name` at `pixelSize` with an outline of `outline` pixels; null when none.
  [[nodiscard]] TTF_Font* Get(const std::string& name, int pixelSize, int outline);
  // The file `name` resolves to; empty when none was found.
  [[nodiscard]] std::string FileFor(const std::string& name);

 private:
  std::map<std::string, std::vector<std::string>> candidates_;
  // A font file's bytes, read on its first use; empty when it could not be read.
  const std::vector<char>& BytesOf(const std::string& file);

  std::map<std::string, std::string> resolved_;
  std::map<std::string, std::vector<char>> bytes_;  // outlives the fonts opened from it
  std::map<std::tuple<std::string, int, int>, FontHandle> fonts_;
  std::map<std::string, bool> reported_;
};

}  // namespace engine
