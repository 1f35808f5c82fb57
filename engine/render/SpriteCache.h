#pragma once
// Textures of the assets' images (engine-internal). An SVG is rasterised at the pixel size it
// is drawn at, rounded up to a small step (at most about 6 % larger) so an animated size does
// not rasterise every frame; a PNG is loaded once at its own size and scaled when drawn.
// Textures not drawn for a while go when the cache is over its memory budget. A file that
// cannot be read is logged once and then skipped.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/Math.h"
#include "engine/render/SdlHandles.h"

namespace engine {

class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer, std::size_t byteBudget = std::size_t{128} << 20);

  // The image's own size in pixels; empty when it cannot be loaded.
  [[nodiscard]] std::optional<Vec2> NaturalSize(const std::string& file);
  // A texture to draw `file` at `width` x `height` pixels (null when it cannot be loaded).
  // The same file and size give the same texture while it stays cached.
  [[nodiscard]] SDL_Texture* Get(const std::string& file, int width, int height);
  // Marks the end of a frame and evicts textures over the budget, oldest first.
  void EndFrame();

  // The size an SVG drawn `pixels` wide is rasterised at.
  [[nodiscard]] static int RasterSize(int pixels);
  [[nodiscard]] std::size_t TextureCount() const { return textures_.size(); }
  [[nodiscard]] std::size_t Bytes() const { return bytes_; }

 private:
  using Key = std::tuple<std::string, int, int>;
  struct Entry {
    TextureHandle texture;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
  };

  SurfaceHandle Load(const std::string& file, int width, int height);
  void Failed(const std::string& file, const char* reason);

  SDL_Renderer* renderer_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 0;
  std::map<Key, Entry> textures_;
  std::map<std::string, Vec2> naturalSizes_;
  std::set<std::string> failed_;
};

}  // namespace engine
