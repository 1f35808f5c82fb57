#pragma once
// Every picture the components of a world can show (see PictureSource), inactive ones and
// templates included, without repeats.
#include <vector>

#include "engine/render/PictureSource.h"

namespace engine {

class World;

[[nodiscard]] std::vector<PictureUse> ScenePictures(const World& world);

}  // namespace engine
