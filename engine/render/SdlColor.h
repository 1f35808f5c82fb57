#pragma once
// A colour as SDL draws it: each channel clamped and rounded to a byte (engine-internal).
#include <SDL.h>

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

inline SDL_Color ToSdl(Color c) {
  const auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace engine
