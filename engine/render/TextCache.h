#pragma once
// Textures of rendered text (engine-internal). Text drawn again with the same font, size,
// wrap, alignment and outline reuses its texture; plain text is rendered white and tinted when
// drawn, so a colour change costs nothing. The same text drawn at another size (a pulse or a
// pop-in scaling it) takes its texture of the nearest size, scaled, and is rendered afresh only
// once a size has been drawn for a few frames in a row. Textures not drawn for a few seconds
// are dropped, and the oldest go sooner when the cache is over its memory budget (text that
// changes every frame, such as a timer, would otherwise pile up).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SdlHandles.h"

namespace engine {

struct TextTexture {
  SDL_Texture* texture = nullptr;  // null: nothing to draw (empty text or no font)
  int width = 0;
  int height = 0;
  bool tinted = false;  // true: multiply by the text colour when drawing
  float scale = 1;      // draw it this much larger (a texture of another size standing in)
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t byteBudget = std::size_t{32} << 20)
      : renderer_(renderer), fonts_(&fonts), budget_(byteBudget) {}

  // `text` with its sizes already in pixels. With `exact` false another size of the same
  // text may stand in (see TextTexture::scale). With `mayWait` (text too faint to notice, as a
  // screen starts fading in) nothing is rendered once this frame has rendered
  // kWaitingRenderPixels: the texture is empty, and the text is rendered in a later frame, so a
  // screen's texts are spread over the first frames of its fade.
  [[nodiscard]] TextTexture Get(const TextDraw& text, int pixelSize, int wrapPixels, int outlinePixels,
                                bool exact = true, bool mayWait = false);
  // The size in pixels Get's texture has, without rendering single lines (layout measures
  // many sizes while it fits a label).
  [[nodiscard]] Vec2 Measure(const TextDraw& text, int pixelSize, int wrapPixels, int outlinePixels);
  void EndFrame();
  [[nodiscard]] std::size_t TextureCount() const { return entries_.size(); }
  [[nodiscard]] std::size_t Bytes() const { return bytes_; }
  // Texts rendered so far.
  [[nodiscard]] std::int64_t Renders() const { return renders_; }
  // Measurements made so far.
  [[nodiscard]] std::int64_t Measurements() const { return measurements_; }
  // Whether text too faint to notice may still be measured this frame (see Get's `mayWait`):
  // fitting a whole screen's labels at once stalls its first frame.
  [[nodiscard]] bool MayMeasureFaintText() const { return measurementsThisFrame_ < kWaitingMeasurementsPerFrame; }
  static constexpr int kWaitingMeasurementsPerFrame = 12;

  // A label's best-fit size remembered under a key naming its text, look, box and scale, so a
  // screen built again fits its labels without measuring.
  [[nodiscard]] std::optional<float> FittedSize(const std::string& key) const;
  void RememberFit(const std::string& key, float size);

  static constexpr std::uint64_t kKeepFrames = 60;
  static constexpr std::size_t kWaitingRenderPixels = 128 * 1024;
  // Frames a stand-in size is drawn in a row before it is rendered at that size.
  static constexpr int kSteadyFrames = 12;

 private:
  struct Entry {
    TextureHandle texture;
    int width = 0;
    int height = 0;
    bool tinted = false;
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
    std::string look;  // the text and everything but its size
    int pixelSize = 0;
    int wrapPixels = 0;
  };
  struct Steady {
    std::uint64_t lastFrame = 0;
    int frames = 0;
  };

  SurfaceHandle Render(const TextDraw& text, int pixelSize, int wrapPixels, int outlinePixels);
  std::size_t renderedPixelsThisFrame_ = 0;
  int measurementsThisFrame_ = 0;
  // The nearest other size of the same look whose lines break the same way; null if none.
  Entry* StandIn(const std::string& look, int pixelSize, int wrapPixels);
  // Whether `key` has now been asked for kSteadyFrames frames in a row.
  bool Steadied(const std::string& key);

  SDL_Renderer* renderer_;
  FontLibrary* fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, Steady> steady_;
  std::int64_t renders_ = 0;
  std::int64_t measurements_ = 0;
  std::unordered_map<std::string, float> fits_;
  // Fits remembered at most; a score label fits every new number, so the memo is bounded.
  static constexpr std::size_t kMaxFits = 1024;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
