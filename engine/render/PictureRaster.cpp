#include "engine/render/PictureRaster.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "engine/core/Paths.h"

namespace engine {
namespace {

// Rasterising is capped: bigger draws scale the texture up instead of allocating it.
constexpr int kMaxRaster = 4096;

// The start of an SVG file holds its root element; 4 KiB is plenty for its attributes.
constexpr std::size_t kHeaderBytes = 4096;

std::optional<float> Attribute(const std::string& element, const char* name) {
  // width="640" or width='640px' (plain pixels only; percentages and other units say nothing).
  const std::regex pattern(std::string("\\s") + name + R"(\s*=\s*["']\s*([0-9]*\.?[0-9]+)\s*(px)?\s*["'])");
  std::smatch match;
  if (!std::regex_search(element, match, pattern)) return std::nullopt;
  const float value = std::strtof(match[1].str().c_str(), nullptr);
  return value > 0 ? std::optional<float>(value) : std::nullopt;
}

// Whether every pixel of an ARGB8888 surface has full alpha.
bool FullyOpaque(const SDL_Surface& surface) {
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      if ((row[x] >> 24) != 0xff) return false;
    }
  }
  return true;
}

}  // namespace

bool IsSvgFile(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

PictureRaster RasterisePicture(const std::string& file, int width, int height) {
  PictureRaster out;
  const std::string path = (Paths::Assets() / file).string();
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) {
    out.error = SDL_GetError();
    return out;
  }
  SurfaceHandle loaded;
  if (IsSvgFile(file) && (width > 0 || height > 0)) {
    loaded.reset(IMG_LoadSizedSVG_RW(rw, std::min(width, kMaxRaster), std::min(height, kMaxRaster)));
    SDL_RWclose(rw);
  } else {
    loaded.reset(IMG_Load_RW(rw, 1));
  }
  if (!loaded || loaded->w <= 0 || loaded->h <= 0) {
    out.error = loaded ? "the image is empty" : IMG_GetError();
    return out;
  }
  // The renderers take this format as it is: making the texture is then a plain copy.
  if (loaded->format->format == SDL_PIXELFORMAT_ARGB8888) {
    out.surface = std::move(loaded);
  } else {
    out.surface.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!out.surface) out.error = SDL_GetError();
  }
  if (out.surface) out.opaque = FullyOpaque(*out.surface);
  return out;
}

std::optional<Vec2> DeclaredPictureSize(const std::string& file) {
  if (!IsSvgFile(file)) return std::nullopt;
  std::ifstream in(Paths::Assets() / file, std::ios::binary);
  std::string head(kHeaderBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  const std::size_t open = head.find("<svg");
  if (open == std::string::npos) return std::nullopt;
  const std::size_t close = head.find('>', open);
  if (close == std::string::npos) return std::nullopt;
  const std::string element = head.substr(open + 4, close - open - 4);
  const auto w = Attribute(element, "width");
  const auto h = Attribute(element, "height");
  if (!w || !h) return std::nullopt;
  return Vec2{*w, *h};
}

}  // namespace engine
