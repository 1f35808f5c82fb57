/*
 * Gathers the picture uses listed by the world's PictureSource objects and keeps the first of each
 * file, space and size, in the order found.
 */
#include "engine/render/ScenePictures.h"

#include <set>
#include <tuple>

#include "engine/scene/World.h"

namespace engine {

std::vector<PictureUse> ScenePictures(const World& world) {
  std::vector<PictureUse> all;
  for (const PictureSource* source : world.FindObjectsOfType<PictureSource>(true)) source->ListPictures(all);
  std::vector<PictureUse> unique;
  // Sizes compare exactly: widths 64 and 64.5 both stay.
  std::set<std::tuple<std::string, int, float, float>> seen;
  for (PictureUse& use : all) {
    if (use.file.empty()) continue;
    if (seen.insert({use.file, static_cast<int>(use.space), use.size.x, use.size.y}).second) {
      unique.push_back(std::move(use));
    }
  }
  return unique;
}

}  // namespace engine
