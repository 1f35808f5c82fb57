#pragma once

#include <SDL.h>

#include <optional>

namespace engine {

// The part of a scaled copy that lands inside a clip, as whole pixels of the picture and of
// the frame. SDL's software renderer stretches a copy that crosses the frame's edge into a
// scratch surface of the copy's whole size before copying the part that shows; handed only
// the part, it stretches that straight onto the frame.
struct ScaledCopyPart {
  SDL_Rect source;
  SDL_Rect target;
};

// `source` is drawn over `target`; nullopt when nothing of it lands inside `clip`. The part's
// edges are within half a picture pixel of where the whole copy would put them.
std::optional<ScaledCopyPart> VisiblePartOfScaledCopy(const SDL_Rect& source, const SDL_FRect& target, const SDL_Rect& clip);

}  // namespace engine
