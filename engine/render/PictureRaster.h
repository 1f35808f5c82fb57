#pragma once
// Turns one picture of the assets folder into pixels ready to become a texture
// (engine-internal): an SVG rasterised sharply at the size asked for, any other image at its
// own size. Safe on any thread: the sprite cache runs it on its worker.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/PictureRows.h"
#include "engine/render/PictureSpans.h"
#include "engine/render/SdlHandles.h"

namespace engine {

[[nodiscard]] bool IsSvgFile(const std::string& file);

struct PictureRaster {
  SurfaceHandle surface;  // ARGB8888, RGB888 when opaque; null on failure
  std::string error;      // why, when there is no surface
  bool opaque = false;    // no pixel is even partly transparent
  std::vector<PictureSpan> spans;  // a big picture's clear and solid parts (see PictureSpans)
  std::optional<RowShade> rowShade;  // a big picture that is a fade of one colour (see RowShadeOf)
};

// `width` and `height` in pixels; an SVG with a 0 side follows its own aspect ratio (both 0:
// its own size), one with both sides is stretched to them. Other images ignore the size.
[[nodiscard]] PictureRaster RasterisePicture(const std::string& file, int width, int height);

// The picture's own size in pixels without rasterising it where the file says it (an SVG's
// width and height); empty when only rasterising would tell.
[[nodiscard]] std::optional<Vec2> DeclaredPictureSize(const std::string& file);

}  // namespace engine
