#pragma once
// Turns a frame's draw list into SDL_Renderer calls (engine-internal): maps each space to
// window pixels (world through the camera, canvas through the letterbox), builds the shapes'
// triangles for SDL_RenderGeometry, and draws sprites and text from their caches.
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/LayerCache.h"
#include "engine/render/Letterbox.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"

namespace engine {

class Rasterizer {
 public:
  explicit Rasterizer(SDL_Renderer* renderer);

  // Draws the list in layer order onto the current target, over the viewport filled with
  // `backdrop` first unless a draw hides all of it (without one, over what is there).
  void Draw(const DrawList& list, const Camera& camera, const Letterbox& window,
            std::optional<Color> backdrop = std::nullopt);
  // Ends the frame for the caches (eviction).
  void EndFrame();

  // The size `text` takes, in the units of `space`.
  [[nodiscard]] Vec2 MeasureText(const TextDraw& text, DrawSpace space, const Camera& camera, const Letterbox& window);
  [[nodiscard]] SpriteCache& Sprites() { return sprites_; }
  [[nodiscard]] TextCache& Texts() { return texts_; }
  // Cached layer groups drawn afresh so far.
  [[nodiscard]] std::int64_t LayerRedraws() const { return layerRedraws_; }
  // Textures made for cached layer groups while a frame needed them (not spares made ahead).
  [[nodiscard]] std::int64_t LayerTexturesMade() const { return layers_.TexturesMade(); }

 private:
  // How one space maps to window pixels for the current frame.
  struct Mapping {
    const Camera* camera;
    const Letterbox* window;
    DrawSpace space;
    float scale;  // window pixels per unit of the space
    [[nodiscard]] Vec2 Point(Vec2 p) const;
    // A local offset (in the space's units and axes) turned by `degrees` on screen.
    [[nodiscard]] Vec2 Offset(Vec2 d, float degrees) const;
  };
  [[nodiscard]] static Mapping MappingFor(DrawSpace space, const Camera& camera, const Letterbox& window);

  void DrawShape(const Mapping& map, const RectDraw& rect);
  void DrawShape(const Mapping& map, const CircleDraw& circle);
  void DrawShape(const Mapping& map, const LineDraw& line);
  void DrawShape(const Mapping& map, const PolygonDraw& polygon);
  void DrawShape(const Mapping& map, const SpriteDraw& sprite);
  // A sprite's texture and its size in window pixels; no texture when it draws nothing.
  struct ResolvedSprite {
    SDL_Texture* texture = nullptr;
    Vec2 size{};
  };
  ResolvedSprite Resolve(const Mapping& map, const SpriteDraw& sprite);
  // The first of the sorted draws not hidden under a later one that covers the canvas;
  // `covered` tells whether there is such a draw.
  size_t FirstVisible(const DrawList& list, const std::vector<const DrawCommand*>& sorted, const Mapping& world,
                      const Mapping& canvas, const Letterbox& window, bool& covered);
  void DrawShape(const Mapping& map, const TextDraw& text);
  // Fills the outline in `points_` (window pixels, convex around `center`) as a fan.
  void FillFan(Vec2 center, Color color);
  void Submit(int indexCount);
  // Consecutive sprites of one texture go to the renderer as one batch of textured quads.
  void FlushSprites();
  // A big translucent fill with the software renderer, as copies of a strip of its colour
  // faded (the renderer blends a faded opaque copy several times faster than it blends a fill
  // of the same colour). False when no strip could be made.
  struct ColourStrip {
    TextureHandle texture;
    int width = 0;
    SDL_Color color{};
  };
  bool FillThroughStrip(const SDL_Rect& box, SDL_Color color, ColourStrip& strip);
  // A picture that is a fade of one colour, at its texture's own pixels (and `width` wide):
  // each run of rows of one alpha as such a fill, the last row twice if `lastRowAgain`
  // (software renderer).
  void DrawRowShade(const RowShade& shade, Vec2 topLeft, int width, bool lastRowAgain, Uint8 alpha);
  static constexpr int kStripRows = 32;
  static constexpr int kStripFillPixels = 256 * 256;
  // A big picture at its texture's own pixels, drawn by its parts: the clear ones left out,
  // the solid ones copied (software renderer).
  void DrawSpans(SDL_Texture* texture, const SpriteCache::Parts& parts, Vec2 topLeft, Uint8 alpha);
  // Restricts drawing to the viewport, or to `clip` within it when it has a size.
  void SetClip(const CanvasRect& clip, const Letterbox& window);
  void DrawOne(const Mapping& world, const Mapping& canvas, const DrawCommand& command,
                   const Letterbox& window);
  // Draws a cached layer group: its texture, redrawn first when its draws changed. Rows from
  // `hiddenFrom` down are covered by later draws: neither redrawn nor copied.
  void DrawGroup(const LayerGroup& group, std::span<const DrawCommand* const> commands, const Mapping& world,
                 const Mapping& canvas, const Camera& camera, const Letterbox& window, int hiddenFrom);
  // What the first `kept` rows of the viewport drawn from `commands` depend on.
  [[nodiscard]] std::uint64_t Signature(std::span<const DrawCommand* const> commands, const Mapping& world,
                                        const Mapping& canvas, const Camera& camera, const Letterbox& window, int kept);
  // Draws `commands` into the slot's texture again unless it holds them already (its
  // `signature`).
  void Refresh(LayerCache::Slot& slot, const LayerGroup& group, std::span<const DrawCommand* const> commands,
               std::uint64_t signature, const Mapping& world, const Mapping& canvas, const Letterbox& window, int kept);
  // Copies a group's picture onto the frame at `alpha`, scaled by `s` about `pivot`, down to
  // the hidden band.
  void CopyGroup(const LayerCache::Slot& slot, const LayerGroup& group, Uint8 alpha, Vec2 pivot, float s, int hiddenFrom,
                 int kept, const Letterbox& window);
  // A scaled copy, cut to the part inside the clip when it crosses the clip's edge.
  void CopyScaled(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target);
  // The first window row of the bottom band that opaque pictures drawn from `from` on cover
  // across the whole viewport (a court's floor and boards); the viewport's end without one.
  [[nodiscard]] int OpaqueBottomFrom(std::span<const DrawCommand* const> later, const Mapping& world,
                                     const Mapping& canvas, const Letterbox& window);

  SDL_Renderer* renderer_;
  // The software renderer copies a picture quickly only at its texture's own size and on
  // whole pixels; anything else takes its generic per-pixel scaling path.
  bool software_ = false;
  FontLibrary fonts_;
  SpriteCache sprites_;
  TextCache texts_;
  LayerCache layers_;
  std::vector<Vec2> points_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Rect clip_{};
  int clipBottom_ = std::numeric_limits<int>::max();  // while a cached group is redrawn: its last kept row
  SDL_BlendMode shapeBlend_ = SDL_BLENDMODE_BLEND;
  std::int64_t layerRedraws_ = 0;
  // Drawing into a layer with an alpha channel, which the strip fills would make opaque.
  bool intoClearLayer_ = false;
  ColourStrip fillStrip_;   // the big fills'
  ColourStrip shadeStrip_;  // the faded pictures' (a bar's colour, kept apart from a dimming cover's)
  SDL_Texture* batchTexture_ = nullptr;
  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
};

}  // namespace engine
