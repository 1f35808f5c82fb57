#include "engine/render/SpriteCache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

bool IsSvg(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// Rasterising is capped: bigger draws scale the texture up instead of allocating it.
constexpr int kMaxRaster = 4096;

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t byteBudget) : renderer_(renderer), budget_(byteBudget) {}

int SpriteCache::RasterSize(int pixels) {
  if (pixels <= 16) return std::max(pixels, 1);
  // Steps of 1/16 of the size's power of two: 17..32 by 2, 33..64 by 4, ...
  const int step = 1 << (std::bit_width(static_cast<unsigned>(pixels)) - 5);
  return std::min((pixels + step - 1) / step * step, kMaxRaster);
}

void SpriteCache::Failed(const std::string& file, const char* reason) {
  if (failed_.insert(file).second) Log::Error("Could not load the image '", file, "': ", reason);
}

SurfaceHandle SpriteCache::Load(const std::string& file, int width, int height) {
  const std::string path = (Paths::Assets() / file).string();
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) {
    Failed(file, SDL_GetError());
    return nullptr;
  }
  SurfaceHandle surface;
  if (IsSvg(file) && width > 0) {
    surface.reset(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
  } else {
    surface.reset(IMG_Load_RW(rw, 1));
  }
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    Failed(file, surface ? "the image is empty" : IMG_GetError());
    return nullptr;
  }
  return surface;
}

std::optional<Vec2> SpriteCache::NaturalSize(const std::string& file) {
  if (failed_.contains(file)) return std::nullopt;
  if (const auto it = naturalSizes_.find(file); it != naturalSizes_.end()) return it->second;
  const SurfaceHandle surface = Load(file, 0, 0);
  if (!surface) return std::nullopt;
  const Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
  naturalSizes_.emplace(file, size);
  return size;
}

SDL_Texture* SpriteCache::Get(const std::string& file, int width, int height) {
  if (failed_.contains(file) || width <= 0 || height <= 0) return nullptr;
  Key key{file, 0, 0};
  if (IsSvg(file)) {
    // Round the longer side up to its raster step and keep the drawn aspect ratio.
    const int longer = std::max(width, height);
    const int raster = RasterSize(longer);
    const double factor = static_cast<double>(raster) / longer;
    key = {file, std::max(1, static_cast<int>(std::lround(width * factor))),
           std::max(1, static_cast<int>(std::lround(height * factor)))};
  }
  if (const auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture.get();
  }
  const SurfaceHandle surface = Load(file, std::get<1>(key), std::get<2>(key));
  if (!surface) return nullptr;
  TextureHandle texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!texture) {
    Failed(file, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  const std::size_t bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
  bytes_ += bytes;
  SDL_Texture* raw = texture.get();
  textures_.emplace(std::move(key), Entry{std::move(texture), bytes, frame_});
  return raw;
}

void SpriteCache::EndFrame() {
  while (bytes_ > budget_) {
    auto oldest = textures_.end();
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
      if (it->second.lastUsed == frame_) continue;  // drawn this frame: keep
      if (oldest == textures_.end() || it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    }
    if (oldest == textures_.end()) break;
    bytes_ -= oldest->second.bytes;
    textures_.erase(oldest);
  }
  ++frame_;
}

}  // namespace engine
