#include "engine/render/ScaledCopy.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Span {
  int source0, source1, target0, target1;
};

// One axis: the frame pixels [target0, target1) the copy covers inside the clip, and the
// picture pixels that map onto them.
std::optional<Span> VisibleSpan(int source, int length, float target, float size, int clip, int clipLength) {
  if (length <= 0 || !(size > 0) || clipLength <= 0) return std::nullopt;
  const int target0 = std::max(clip, static_cast<int>(std::lround(target)));
  const int target1 = std::min(clip + clipLength, static_cast<int>(std::lround(target + size)));
  if (target1 <= target0) return std::nullopt;
  const float perPixel = static_cast<float>(length) / size;
  const auto sourceAt = [&](int x) {
    const long at = std::lround(static_cast<float>(source) + (static_cast<float>(x) - target) * perPixel);
    return static_cast<int>(std::clamp<long>(at, source, source + length));
  };
  int source0 = sourceAt(target0);
  int source1 = sourceAt(target1);
  if (source1 <= source0) {
    // Less than a picture pixel shows: the one under the part's middle.
    source0 = std::clamp(sourceAt((target0 + target1) / 2), source, source + length - 1);
    source1 = source0 + 1;
  }
  return Span{source0, source1, target0, target1};
}

}  // namespace

std::optional<ScaledCopyPart> VisiblePartOfScaledCopy(const SDL_Rect& source, const SDL_FRect& target, const SDL_Rect& clip) {
  const auto x = VisibleSpan(source.x, source.w, target.x, target.w, clip.x, clip.w);
  const auto y = VisibleSpan(source.y, source.h, target.y, target.h, clip.y, clip.h);
  if (!x || !y) return std::nullopt;
  return ScaledCopyPart{{x->source0, y->source0, x->source1 - x->source0, y->source1 - y->source0},
                        {x->target0, y->target0, x->target1 - x->target0, y->target1 - y->target0}};
}

}  // namespace engine
