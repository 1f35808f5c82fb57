#include "engine/render/PictureRaster.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string_view>

#include "engine/core/Paths.h"

namespace engine {
namespace {

// Rasterising is capped: bigger draws scale the texture up instead of allocating it.
constexpr int kMaxRaster = 4096;

// The start of an SVG file holds its root element; 4 KiB is plenty for its attributes.
constexpr std::size_t kHeaderBytes = 4096;

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::optional<float> Attribute(std::string_view element, std::string_view name) {
  // width="640" or width='640px' (plain pixels only; percentages and other units say nothing).
  for (std::size_t at = element.find(name); at != std::string_view::npos; at = element.find(name, at + 1)) {
    if (at == 0 || !IsSpace(element[at - 1])) continue;
    std::size_t i = at + name.size();
    const auto skip = [&] {
      while (i < element.size() && IsSpace(element[i])) ++i;
    };
    skip();
    if (i >= element.size() || element[i] != '=') continue;
    ++i;
    skip();
    if (i >= element.size() || (element[i] != '"' && element[i] != '\'')) continue;
    const char quote = element[i++];
    skip();
    const std::size_t start = i;
    while (i < element.size() && (std::isdigit(static_cast<unsigned char>(element[i])) || element[i] == '.')) ++i;
    const std::string number(element.substr(start, i - start));
    if (number.empty() || number.back() == '.' || std::count(number.begin(), number.end(), '.') > 1) return std::nullopt;
    if (element.substr(i, 2) == "px") i += 2;
    skip();
    if (i >= element.size() || element[i] != quote) return std::nullopt;
    const float value = std::strtof(number.c_str(), nullptr);
    return value > 0 ? std::optional<float>(value) : std::nullopt;
  }
  return std::nullopt;
}

std::optional<Vec2> ReadDeclaredSize(const std::string& file) {
  std::ifstream in(Paths::Assets() / file, std::ios::binary);
  std::string head(kHeaderBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  const std::size_t open = head.find("<svg");
  if (open == std::string::npos) return std::nullopt;
  const std::size_t close = head.find('>', open);
  if (close == std::string::npos) return std::nullopt;
  const std::string_view element = std::string_view(head).substr(open + 4, close - open - 4);
  const auto w = Attribute(element, "width");
  const auto h = Attribute(element, "height");
  if (!w || !h) return std::nullopt;
  return Vec2{*w, *h};
}

// Whether an ARGB8888 surface is a solid picture, to be drawn without its alpha: every pixel
// has full alpha but for two kinds of rasterising seams, never meant to show through:
// - a last row or column covered in part, when the picture's size came out a fraction of a
//   pixel over a whole one (an edge cut straight, about the same alpha all along);
// - the edges where two shapes abut, each smoothed on its own (thin lines, mostly opaque).
bool FullyOpaque(const SDL_Surface& surface) {
  const auto alpha = [&](int x, int y) {
    return static_cast<const Uint32*>(surface.pixels)[y * (surface.pitch / 4) + x] >> 24;
  };
  const auto straightCut = [&](bool row) {
    const int length = row ? surface.w - 1 : surface.h - 1;  // the corner is in both
    if (length <= 0) return false;
    // Part-covered all along, unevenly where shapes overlap at the edge (a background
    // rasterised a fraction of a pixel narrower than the window).
    Uint32 least = 0xff;
    for (int i = 0; i < length; ++i) least = std::min(least, row ? alpha(i, surface.h - 1) : alpha(surface.w - 1, i));
    return least >= 0x40;
  };
  const int fullWidth = surface.w > 1 && straightCut(false) ? surface.w - 1 : surface.w;
  const int fullHeight = surface.h > 1 && straightCut(true) ? surface.h - 1 : surface.h;
  // Seams are thin lines: a few lines' worth of pixels at most.
  const std::int64_t seamsAllowed = (std::int64_t{fullWidth} + fullHeight) * 4;
  std::int64_t seams = 0;
  for (int y = 0; y < fullHeight; ++y) {
    for (int x = 0; x < fullWidth; ++x) {
      const Uint32 a = alpha(x, y);
      if (a == 0xff) continue;
      if (a < 0xa0 || ++seams > seamsAllowed) return false;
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
  if (out.opaque) {
    // Without an alpha channel a fading draw of it takes the renderers' fast path (and its
    // seams are drawn solid).
    if (SurfaceHandle solid{SDL_ConvertSurfaceFormat(out.surface.get(), SDL_PIXELFORMAT_RGB888, 0)}) out.surface = std::move(solid);
  }
  // SDL_image keeps an SVG's aspect ratio within the size asked for. The picture is drawn
  // at the size asked for, so it is stretched to it here, once: a texture drawn at its own
  // size is a plain copy for every renderer, where a stretched one is scaled every frame.
  const int wantedWidth = std::min(width, kMaxRaster);
  const int wantedHeight = std::min(height, kMaxRaster);
  if (out.surface && IsSvgFile(file) && wantedWidth > 0 && wantedHeight > 0 &&
      (out.surface->w != wantedWidth || out.surface->h != wantedHeight)) {
    SurfaceHandle stretched(
        SDL_CreateRGBSurfaceWithFormat(0, wantedWidth, wantedHeight, 32, out.surface->format->format));
    if (stretched && SDL_SoftStretchLinear(out.surface.get(), nullptr, stretched.get(), nullptr) == 0) {
      out.surface = std::move(stretched);
    }
  }
  if (out.surface && !out.opaque && out.surface->w * out.surface->h >= kSpanPicturePixels) {
    out.spans = PictureSpans(*out.surface);
    out.rowShade = RowShadeOf(*out.surface);
  }
  return out;
}

std::optional<Vec2> DeclaredPictureSize(const std::string& file) {
  if (!IsSvgFile(file)) return std::nullopt;
  // Asked for every image of every scene as it loads, on the main thread: each packaged file
  // is read once (they do not change while the game runs).
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::optional<Vec2>> known;
  const std::filesystem::path path = Paths::Assets() / file;
  {
    std::lock_guard lock(mutex);
    if (const auto it = known.find(path); it != known.end()) return it->second;
  }
  const std::optional<Vec2> size = ReadDeclaredSize(file);
  std::lock_guard lock(mutex);
  known.insert_or_assign(path, size);
  return size;
}

}  // namespace engine
