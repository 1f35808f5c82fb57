#pragma once
// Textures of rendered text (engine-internal). Text drawn again with the same font, size,
// wrap, alignment and outline reuses its texture; plain text is rendered white and tinted when
// drawn, so a colour change costs nothing. Textures not drawn for a few seconds are dropped,
// and the oldest go sooner when the cache is over its memory budget (text that changes every
// frame, such as a timer, would otherwise pile up).
#include <cstddef>
#include <cstdint>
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
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t byteBudget = std::size_t{32} << 20)
      : renderer_(renderer), fonts_(&fonts), budget_(byteBudget) {}

  // `text` with its sizes already in pixels.
  [[nodiscard]] TextTexture Get(const TextDraw& text, int pixelSize, int wrapPixels, int outlinePixels);
  void EndFrame();
  [[nodiscard]] std::size_t TextureCount() const { return entries_.size(); }
  [[nodiscard]] std::size_t Bytes() const { return bytes_; }

  static constexpr std::uint64_t kKeepFrames = 180;

 private:
  struct Entry {
    TextureHandle texture;
    int width = 0;
    int height = 0;
    bool tinted = false;
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
  };

  SurfaceHandle Render(const TextDraw& text, int pixelSize, int wrapPixels, int outlinePixels);

  SDL_Renderer* renderer_;
  FontLibrary* fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
