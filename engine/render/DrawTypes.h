#pragma once
// What can be drawn, as plain values filled with designated initialisers. Each shape is
// given in the units of the space it is drawn in: world units (y up) through the camera, or
// canvas reference pixels (750 x 1334, y down). Rotation is in degrees, counter-clockwise as
// seen on screen, about the shape's centre. Colours are straight alpha; `color.a` fades.
// Every member has an initialiser, so designated initialisers may leave any of them out.
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class DrawSpace { World, Canvas };

// A rectangle of the canvas in reference pixels (x, y: top-left corner).
struct CanvasRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// Where a draw goes and in which order: by layer, then by order, then as submitted. The
// canvas is not a separate pass: give UI layers above the world's. A `clip` with a positive
// size keeps the draw inside that part of the canvas (a scroll view's viewport).
struct DrawLayer {
  DrawSpace space = DrawSpace::World;
  int layer = 0;
  int order = 0;
  CanvasRect clip{};
};

// A run of layers that changes rarely (a background): drawn once into a texture at the
// window's scale and blitted from there while its draws stay the same. `scale` grows or
// shrinks the whole picture about `pivot` (in the space's units) when it is blitted, so a
// pulse costs a scaled copy rather than a redraw; give the draws inside it at rest. An
// opaque group covers the whole canvas with opaque draws and is copied without blending.
//
// A group can cross-fade between two looks: the layers from `fadeInFirstLayer` up hold the
// look fading in, cached apart from the one fading out (the layers below) and laid over it at
// `fadeIn` (0 to 1), so each look stays cached while the fade runs and a frame of it costs a
// faded copy instead of a redraw. Exact for opaque looks; none while `fadeInFirstLayer` is
// above `lastLayer`.
struct LayerGroup {
  DrawSpace space = DrawSpace::World;
  int firstLayer = 0;
  int lastLayer = 0;
  Vec2 pivot{};
  float scale = 1;
  bool opaque = false;
  int fadeInFirstLayer = std::numeric_limits<int>::max();
  float fadeIn = 0;
  [[nodiscard]] bool Holds(const DrawLayer& layer) const {
    return layer.space == space && layer.layer >= firstLayer && layer.layer <= lastLayer;
  }
};

struct RectDraw {
  Vec2 center{};
  Vec2 size{};
  Color color{};
  float rotation = 0;
  float cornerRadius = 0;  // rounded corners when > 0 (capped at half the shorter side)
};

struct CircleDraw {
  Vec2 center{};
  float radius = 0.5f;
  Color color{};
};

struct LineDraw {
  Vec2 from{};
  Vec2 to{};
  float thickness = 1;
  Color color{};
};

// A simple polygon (convex or not, not self-intersecting), in either winding.
struct PolygonDraw {
  std::vector<Vec2> points{};
  Color color{};
};

// An image of the assets folder (SVG or PNG), path relative to it ("art/ball.svg").
// An SVG is rasterised at the size it is drawn at on this window, so it stays sharp.
struct SpriteDraw {
  std::string file{};
  Vec2 center{};
  // Drawn size; a side of 0 follows the image's aspect ratio (both 0: one image pixel per
  // reference pixel, in either space).
  Vec2 size{};
  float rotation = 0;
  Color tint{};  // multiplies the image's colours; tint.a is the alpha
  bool flipX = false;
  bool flipY = false;
  // May be drawn up to 3% off its size where that spares scaling it (the software renderer
  // then draws particles, whose sizes keep changing, from a few textures at their own size).
  bool approximateSize = false;
};

enum class TextAlign { Left, Center, Right };
enum class TextAnchor { Top, Middle, Bottom };

// Text in one of the fonts named in the assets' fonts.json ("regular", "bold", "mono").
// Lines break at '\n', and at spaces to fit `wrapWidth` when it is > 0.
struct TextDraw {
  std::string text{};
  Vec2 position{};  // the anchor point, placed by `align` and `anchor`
  float size = 32;  // the font's em size (its point size at 72 dpi), in the space's units
  Color color{};
  TextAlign align = TextAlign::Center;
  TextAnchor anchor = TextAnchor::Middle;
  float wrapWidth = 0;
  float outline = 0;  // outline thickness in the space's units; 0 for none
  Color outlineColor = {0, 0, 0, 1};
  std::string font = "regular";
};

}  // namespace engine
