#pragma once
// What a component may draw, so the window can rasterise every picture of a scene before
// the first frame shows it (see Window: when a scene loads, and again when the window's
// scale changes). A component that draws pictures lists each one it can show, with the
// size it is drawn at when nothing animates it, in the units of its space; a side of 0
// follows the picture's aspect ratio (both 0: its own size in reference pixels).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"

namespace engine {

struct PictureUse {
  std::string file;
  DrawSpace space = DrawSpace::World;
  Vec2 size{};
};

class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // Adds the pictures this component can show; inactive components list theirs too.
  virtual void ListPictures(std::vector<PictureUse>& out) const = 0;

 protected:
  PictureSource() = default;
  PictureSource(const PictureSource&) = default;
  PictureSource& operator=(const PictureSource&) = default;
};

}  // namespace engine
