#include "engine/render/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Log.h"
#include "engine/render/PictureRaster.h"

namespace engine {
namespace {

// Rasterising is capped: bigger draws scale the texture up instead of allocating it.
constexpr int kMaxRaster = 4096;

}  // namespace

// The renderer is held as a bare pointer and used for every texture made later, so it must outlive
// the cache. The budget is enforced in EndFrame, not when a texture is made.
SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t byteBudget) : renderer_(renderer), budget_(byteBudget) {}

// Marks the whole file as failed, whatever size was asked for: Get and NaturalSize then give up at
// once and Prepare skips it. The insert's result keeps the error to one log line per file.
void SpriteCache::Failed(const std::string& file, const std::string& reason) {
  if (failed_.insert(file).second) Log::Error("Could not load the image '", file, "': ", reason);
}

// Other formats have one texture per file, so their size is dropped and the key is 0 by 0. For an
// SVG a missing side follows the natural aspect ratio: with a natural size of 200x100, a width of
// 50 and height 0 give 50x25. While the natural size is unknown the missing side stays 0, which
// asks the rasteriser to settle it.
SpriteCache::Key SpriteCache::KeyFor(const std::string& file, int width, int height) const {
  if (!IsSvgFile(file)) return {file, 0, 0};
  if (width <= 0 || height <= 0) {
    const auto natural = naturalSizes_.find(file);
    if (natural == naturalSizes_.end()) return {file, std::max(width, 0), std::max(height, 0)};
    const Vec2 n = natural->second;
    if (width <= 0 && height <= 0) {
      width = static_cast<int>(n.x);
      height = static_cast<int>(n.y);
    } else if (width <= 0) {
      width = static_cast<int>(std::lround(static_cast<float>(height) * n.x / n.y));
    } else {
      height = static_cast<int>(std::lround(static_cast<float>(width) * n.y / n.x));
    }
  }
  // Past the cap the texture keeps the drawn aspect ratio and is scaled up.
  const int longer = std::max(width, height);
  // Both sides shrink by one factor: 8192x2048 becomes 4096x1024. A very thin picture could round
  // to 0 here, hence the minimum of 1 in the returned key.
  if (longer > kMaxRaster) {
    const double factor = static_cast<double>(kMaxRaster) / longer;
    width = static_cast<int>(std::lround(width * factor));
    height = static_cast<int>(std::lround(height * factor));
  }
  return {file, std::max(width, 1), std::max(height, 1)};
}

// Tries the cheap answers first: the remembered size, then a result already on its way from the
// worker, then the size the file declares. A full rasterisation comes last.
std::optional<Vec2> SpriteCache::NaturalSize(const std::string& file) {
  if (failed_.contains(file)) return std::nullopt;
  if (const auto it = naturalSizes_.find(file); it != naturalSizes_.end()) return it->second;
  Settle(file);  // a rasterisation on the worker learns it
  if (const auto it = naturalSizes_.find(file); it != naturalSizes_.end()) return it->second;
  if (failed_.contains(file)) return std::nullopt;
  if (const auto declared = DeclaredPictureSize(file)) {
    naturalSizes_.emplace(file, *declared);
    return declared;
  }
  // Only the pixels tell: rasterise at the picture's own size, and keep the texture.
  if (!RasteriseNow(KeyFor(file, 0, 0))) return std::nullopt;
  const auto it = naturalSizes_.find(file);
  return it == naturalSizes_.end() ? std::nullopt : std::optional<Vec2>(it->second);
}

// Returns null for a failed file or an empty size. The cache keeps ownership, and EndFrame may
// destroy the texture once it goes unused, so callers should ask again each frame rather than
// store the pointer.
SDL_Texture* SpriteCache::Get(const std::string& file, int width, int height) {
  if (failed_.contains(file) || width <= 0 || height <= 0) return nullptr;
  const Key key = KeyFor(file, width, height);
  if (const auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture.get();
  }
  if (SDL_Texture* nearest = Nearest(file, std::get<1>(key), std::get<2>(key))) {
    ++standInDraws_;
    NoteSteady(key);
    return nearest;
  }
  // Nothing of it yet: the worker may be on it.
  if (worker_.Busy(file) || std::any_of(waiting_.begin(), waiting_.end(), [&](const Key& k) { return std::get<0>(k) == file; })) {
    ++waitedDraws_;
  }
  Settle(file);
  if (failed_.contains(file)) return nullptr;
  const Key settled = KeyFor(file, width, height);
  if (const auto it = textures_.find(settled); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture.get();
  }
  // The worker may have brought the file at another size than this draw wants, which still beats
  // rasterising here.
  if (SDL_Texture* nearest = Nearest(file, std::get<1>(settled), std::get<2>(settled))) {
    ++standInDraws_;
    NoteSteady(settled);
    return nearest;
  }
  if (unpreparedLogged_.insert(file).second) {
    Log::Info("Picture '", file, "' was not prepared before its first draw; rasterised while drawing");
  }
  ++drawRasterisations_;
  return RasteriseNow(settled);
}

// Compares longer sides only. With textures of 64, 128 and 256, a draw of 100 gets 128 and a draw
// of 300 gets 256.
SDL_Texture* SpriteCache::Nearest(const std::string& file, int width, int height) {
  // The smallest texture at least as big as the draw, else the biggest: scaling down blurs
  // less than scaling up.
  Entry* best = nullptr;
  int bestSide = 0;
  bool bestCovers = false;
  const int wanted = std::max(width, height);
  // Keys sort by file first, so the sizes of one file are neighbours and the walk can stop at the
  // next file's name.
  for (auto it = textures_.lower_bound(Key{file, 0, 0}); it != textures_.end() && std::get<0>(it->first) == file; ++it) {
    const int side = std::max(std::get<1>(it->first), std::get<2>(it->first));
    const bool covers = side >= wanted;
    const bool better = !best || (covers && !bestCovers) || (covers && bestCovers && side < bestSide) ||
                        (!covers && !bestCovers && side > bestSide);
    if (better) {
      best = &it->second;
      bestSide = side;
      bestCovers = covers;
    }
  }
  if (!best) return nullptr;
  best->lastUsed = frame_;
  return best->texture.get();
}

// Orders a size only after kSteadyFrames frames in a row, so a sprite that grows or shrinks does
// not rasterise every size it passes through. Only SVGs qualify, as other pictures have a single
// size.
void SpriteCache::NoteSteady(const Key& key) {
  if (!IsSvgFile(std::get<0>(key)) || requested_.contains(key)) return;
  Steady& steady = steady_[key];
  if (steady.frames > 0 && steady.lastFrame == frame_) return;  // counted this frame
  // A gap restarts the count: frames 7, 8 and 10 give 1, 2 and 1. A count of 0 marks an entry just
  // created by the lookup above.
  steady.frames = steady.frames > 0 && steady.lastFrame + 1 == frame_ ? steady.frames + 1 : 1;
  steady.lastFrame = frame_;
  if (steady.frames >= kSteadyFrames) {
    steady_.erase(key);
    Request(key, false);
  }
}

void SpriteCache::Request(const Key& key, bool prepared) {
  // Recorded before the duplicate check, so a size already on order for a steady draw still
  // arrives marked as prepared.
  if (prepared) preparedKeys_.insert(key);
  if (!requested_.insert(key).second) return;
  waiting_.push_back(key);
  Pump();
}

// Four bytes a pixel. A key with an unknown side is taken as a square of at least 256: 0x512
// counts as 512x512, or 1048576 bytes.
std::size_t SpriteCache::EstimatedBytes(const Key& key) const {
  int w = std::get<1>(key);
  int h = std::get<2>(key);
  if (w <= 0 || h <= 0) w = h = std::max({w, h, 256});
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

// Posts waiting keys while the estimated bytes in flight stay under the limit. Keys of `file`, if
// given, jump the queue and ignore that limit, because the caller is about to wait for them.
void SpriteCache::Pump(const std::string* file) {
  const auto post = [this](const Key& key) {
    const std::size_t bytes = EstimatedBytes(key);
    // The estimate is stored with the key so that Insert subtracts exactly what was added,
    // whatever size the picture really came out.
    inFlight_[key] = bytes;
    inFlightBytes_ += bytes;
    worker_.Post({std::get<0>(key), std::get<1>(key), std::get<2>(key)});
  };
  if (file) {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
      if (std::get<0>(*it) == *file) {
        post(*it);
        it = waiting_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The limit is tested before each post, so the last one may overshoot it. With nothing in flight
  // one key goes out regardless; otherwise a picture estimated above the limit would never be
  // posted.
  while (!waiting_.empty() && (inFlightBytes_ < kInFlightBytes || inFlight_.empty())) {
    post(waiting_.front());
    waiting_.pop_front();
  }
}

// Posts everything that waits, past the in-flight limit, and blocks until the worker is idle. No
// texture is made here: the results still have to be taken by Upload or Settle.
void SpriteCache::WaitForWorker() {
  while (!waiting_.empty()) {
    const std::size_t bytes = EstimatedBytes(waiting_.front());
    inFlight_[waiting_.front()] = bytes;
    inFlightBytes_ += bytes;
    worker_.Post({std::get<0>(waiting_.front()), std::get<1>(waiting_.front()), std::get<2>(waiting_.front())});
    waiting_.pop_front();
  }
  worker_.WaitIdle();
}

void SpriteCache::Prepare(const std::vector<Need>& needs) {
  // Old marks are cleared first, so textures that only the previous list needed can be evicted
  // again.
  for (auto& [key, entry] : textures_) entry.prepared = false;
  preparedKeys_.clear();
  for (const Need& need : needs) {
    if (need.file.empty() || failed_.contains(need.file)) continue;
    const Key key = KeyFor(need.file, need.width, need.height);
    if (const auto it = textures_.find(key); it != textures_.end() && std::get<1>(key) > 0 && std::get<2>(key) > 0) {
      it->second.prepared = true;
      preparedKeys_.insert(key);
      continue;
    }
    // A side left to the aspect ratio is resolved on the worker; the texture it brings back
    // is the prepared one.
    Request(key, true);
  }
}

// Closes the books on a request before looking at its outcome, so a failed picture also frees its
// share of the in-flight bytes and leaves requested_.
void SpriteCache::Insert(PictureWorker::Result result) {
  const std::string& file = result.job.file;
  const Key asked{file, result.job.width, result.job.height};
  requested_.erase(asked);
  if (const auto it = inFlight_.find(asked); it != inFlight_.end()) {
    inFlightBytes_ -= it->second;
    inFlight_.erase(it);
  }
  if (result.naturalSize) naturalSizes_.emplace(file, *result.naturalSize);
  if (!result.surface) {
    Failed(file, result.error);
    return;
  }
  ++rasterisations_;
  const Key key = MadeKey(asked, *result.surface);
  // The two keys differ when a side was left open: asked for as 0x64, a picture may come out as
  // 128x64. Either one being on the prepared list is enough.
  const bool prepared = preparedKeys_.contains(asked) || preparedKeys_.contains(key);
  if (prepared) preparedKeys_.insert(key);
  // The same size may have been made in the meantime, for instance by RasteriseNow. The existing
  // texture stays, as pointers to it may be in use, and only gains the prepared mark.
  if (const auto it = textures_.find(key); it != textures_.end()) {
    it->second.prepared = it->second.prepared || prepared;
    return;
  }
  (void)MakeTexture(key, std::move(result.surface), prepared, result.opaque, std::move(result.spans),
                    std::move(result.rowShade));
}

SpriteCache::Key SpriteCache::MadeKey(const Key& asked, const SDL_Surface& surface) {
  // SDL_image keeps an SVG's aspect ratio inside the size asked for; the texture still
  // serves that size (drawn stretched, as it always was). A side left to the aspect ratio
  // takes the size that came out.
  const std::string& file = std::get<0>(asked);
  if (!IsSvgFile(file)) return {file, 0, 0};
  if (std::get<1>(asked) > 0 && std::get<2>(asked) > 0) return asked;
  return {file, surface.w, surface.h};
}

// Takes results until maxBytes is reached, testing before each one, so the total can overshoot by
// a picture. At least one surface goes through even when it is bigger than the limit, or it would
// block the queue. Failed results add nothing to the count.
std::size_t SpriteCache::Upload(std::size_t maxBytes) {
  std::size_t uploaded = 0;
  while (uploaded < maxBytes || uploaded == 0) {
    std::optional<PictureWorker::Result> result = worker_.Take();
    if (!result) break;
    if (result->surface) uploaded += static_cast<std::size_t>(result->surface->pitch) * result->surface->h;
    Insert(std::move(*result));
  }
  // Each result taken lowered the bytes in flight, which may let waiting keys go out.
  Pump();
  return uploaded;
}

// Blocks until the worker has nothing left of `file`. Its waiting keys are posted first, because
// the loop asks only the worker and would return while they still sat in the queue.
void SpriteCache::Settle(const std::string& file) {
  // Results come in order: take them all, so those of `file` are among them.
  Pump(&file);
  for (;;) {
    while (std::optional<PictureWorker::Result> result = worker_.Take()) Insert(std::move(*result));
    if (!worker_.Busy(file)) return;
    worker_.WaitFor(file);
  }
}

SDL_Texture* SpriteCache::RasteriseNow(const Key& key) {
  const std::string& file = std::get<0>(key);
  PictureRaster raster = RasterisePicture(file, std::get<1>(key), std::get<2>(key));
  if (!raster.surface) {
    Failed(file, raster.error);
    return nullptr;
  }
  ++rasterisations_;
  // Only an unscaled result tells the natural size; an SVG made at a given size would record that
  // size instead.
  if (!naturalSizes_.contains(file) && (!IsSvgFile(file) || (std::get<1>(key) == 0 && std::get<2>(key) == 0))) {
    naturalSizes_.emplace(file, Vec2{static_cast<float>(raster.surface->w), static_cast<float>(raster.surface->h)});
  }
  const Key made = MadeKey(key, *raster.surface);
  if (const auto it = textures_.find(made); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture.get();
  }
  return MakeTexture(made, std::move(raster.surface), false, raster.opaque, std::move(raster.spans),
                     std::move(raster.rowShade));
}

// The key must not be in textures_ yet, which both callers check: the emplace below would
// otherwise drop the new texture while `raw` still pointed to it. If the texture cannot be
// created, the file is marked as failed.
SDL_Texture* SpriteCache::MakeTexture(const Key& key, SurfaceHandle surface, bool prepared, bool opaque,
                                      std::vector<PictureSpan> spans, std::optional<RowShade> rowShade) {
  const std::string& file = std::get<0>(key);
  TextureHandle texture;
  if (software_) {
    // The texture takes the surface's own pixel format, so its rows can be uploaded as they are.
    texture.reset(SDL_CreateTexture(renderer_, surface->format->format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h));
    if (texture && SDL_UpdateTexture(texture.get(), nullptr, surface->pixels, surface->pitch) != 0) texture.reset();
  } else {
    texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  }
  if (!texture) {
    Failed(file, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  const std::size_t pixelBytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
  std::size_t bytes = pixelBytes;  // with the solid parts' textures
  Parts parts;
  if (software_ && !spans.empty()) {
    // Each solid part gets a texture without alpha of its own: copied, or faded with the
    // renderer's fast path for a whole-surface alpha.
    for (const PictureSpan& span : spans) {
      TextureHandle solid;
      if (span.solid) {
        solid.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, span.rect.w, span.rect.h));
        // Points at the part's top left pixel, four bytes each. The whole surface's pitch then
        // steps from row to row inside the bigger picture.
        const auto* from = static_cast<const Uint8*>(surface->pixels) + span.rect.y * surface->pitch + span.rect.x * 4;
        if (solid && SDL_UpdateTexture(solid.get(), nullptr, from, surface->pitch) != 0) solid.reset();
        if (solid) bytes += static_cast<std::size_t>(span.rect.w) * static_cast<std::size_t>(span.rect.h) * 4;
      }
      // Pushed for clear and failed parts too, as null, so that solids and spans share their
      // indices.
      parts.solids.push_back(std::move(solid));
    }
    parts.spans = std::move(spans);
  }
  // Kept pixels have half the budget to themselves, so copies made early (and dropped later)
  // cannot leave the pictures made meanwhile without pixels for good.
  const bool keep = software_ && pixelBytes <= kTintablePixelBytes && keptPixelBytes_ + pixelBytes <= kTintBudget / 2;
  bytes_ += bytes;
  SDL_Texture* raw = texture.get();
  const auto [it, added] = textures_.emplace(key, Entry{std::move(texture), bytes, frame_, prepared});
  if (keep && added) {
    it->second.pixels = std::move(surface);
    // The address of the entry stays valid because map nodes do not move; EndFrame removes this
    // pointer before it erases the entry.
    withPixels_[raw] = &it->second;
    tintBytes_ += pixelBytes;
    keptPixelBytes_ += pixelBytes;
  }
  if (opaque) opaque_.insert(raw);
  if (!parts.spans.empty()) parts_[raw] = std::move(parts);
  if (software_ && rowShade) rowShades_[raw] = std::move(*rowShade);
  return raw;
}

// Returns a copy of the picture with the tint multiplied in, or null when no pixels were kept or
// no copy can be made now. A tint missed in two frames running earns an exact copy, while a
// changing one shares rounded copies once kExactTints exist.
SDL_Texture* SpriteCache::TintedCopy(SDL_Texture* texture, SDL_Color tint) {
  const auto found = withPixels_.find(texture);
  if (found == withPixels_.end()) return nullptr;
  Entry& entry = *found->second;
  const std::uint32_t exact = std::uint32_t{tint.r} << 24 | std::uint32_t{tint.g} << 16 | std::uint32_t{tint.b} << 8 | tint.a;
  if (const auto it = entry.tinted.find(exact); it != entry.tinted.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture.get();
  }
  // On the first miss of a frame the lists shift by one. If the previous frame had no miss, the
  // history is void and the tint starts as new.
  if (entry.tintFrame != frame_) {
    entry.tintsBefore = entry.tintFrame + 1 == frame_ ? std::move(entry.tintsNow) : std::vector<std::uint32_t>{};
    entry.tintsNow.clear();
    entry.tintFrame = frame_;
  }
  // Only tints without an exact copy get here, including those served by a rounded one, so a tint
  // that stops changing moves to its exact copy in the next frame.
  entry.tintsNow.push_back(exact);
  const bool steady = std::find(entry.tintsBefore.begin(), entry.tintsBefore.end(), exact) != entry.tintsBefore.end();
  // A rounded tint: each channel to the nearest of 16 levels; marked apart from exact ones.
  const auto round = [](Uint8 v) { return static_cast<std::uint32_t>((v * kTintLevels + 127) / 255 * 255 / kTintLevels); };
  const std::uint64_t key = steady || entry.tinted.size() < kExactTints ? exact
                                   : (std::uint64_t{1} << 32 | round(tint.r) << 24 | round(tint.g) << 16 | round(tint.b) << 8 |
                                      round(tint.a));
  if (const auto it = entry.tinted.find(key); it != entry.tinted.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture.get();
  }
  // A burst of new tints (a streak's first flames) is spread over a few frames.
  if (copiesThisFrame_ >= kCopiesPerFrame) return nullptr;
  ++copiesThisFrame_;
  if (entry.tinted.size() >= kTintsPerPicture) DropOldestTint(entry);
  const SDL_Surface& source = *entry.pixels;
  const std::size_t bytes = static_cast<std::size_t>(source.w) * static_cast<std::size_t>(source.h) * 4;
  // Over the budget it is drawn tinted by the renderer until TrimTints makes room.
  if (tintBytes_ + bytes > kTintBudget) return nullptr;
  TextureHandle made;
  made.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, source.w, source.h));
  void* pixels = nullptr;
  int pitch = 0;
  if (!made || SDL_LockTexture(made.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
  // The tint's factors in 1/65536ths (a byte times 257 reaches 65535).
  const std::uint32_t fr = (key >> 24 & 0xff) * 257;
  const std::uint32_t fg = (key >> 16 & 0xff) * 257;
  const std::uint32_t fb = (key >> 8 & 0xff) * 257;
  const std::uint32_t fa = (key & 0xff) * 257;
  const Uint32 opaque = source.format->Amask == 0 ? 0xff000000u : 0;  // an opaque picture keeps no alpha
  for (int y = 0; y < source.h; ++y) {
    // Source and texture may have different pitches, so each row is addressed by its own. Pixels
    // are read as 32-bit words with alpha or an unused byte on top, then red, green and blue.
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source.pixels) + y * source.pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
    for (int x = 0; x < source.w; ++x) {
      const Uint32 p = from[x] | opaque;
      const std::uint32_t a = ((p >> 24) * fa + 32768) >> 16;
      const std::uint32_t r = ((p >> 16 & 0xff) * fr + 32768) >> 16;
      const std::uint32_t g = ((p >> 8 & 0xff) * fg + 32768) >> 16;
      const std::uint32_t b = ((p & 0xff) * fb + 32768) >> 16;
      to[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  SDL_UnlockTexture(made.get());
  SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made.get(), SDL_ScaleModeLinear);
  tintBytes_ += bytes;
  ++tintedMade_;
  SDL_Texture* raw = made.get();
  entry.tinted.emplace(key, Tinted{std::move(made), frame_});
  return raw;
}

// Makes room within one picture. Entries with tints always have pixels, whose size is also the
// size of each copy, so the bytes can be given back from there.
void SpriteCache::DropOldestTint(Entry& entry) {
  const auto oldest = std::min_element(entry.tinted.begin(), entry.tinted.end(),
                                       [](const auto& x, const auto& y) { return x.second.lastUsed < y.second.lastUsed; });
  if (oldest == entry.tinted.end()) return;
  entry.tinted.erase(oldest);
  tintBytes_ -= static_cast<std::size_t>(entry.pixels->w) * static_cast<std::size_t>(entry.pixels->h) * 4;
}

void SpriteCache::TrimTints() {
  // Near the budget, copies not drawn lately make room; else, once a second, the long unused
  // go. A few each frame: destroying hundreds of textures at once stalls a frame.
  const bool full = tintBytes_ > kTintBudget - kTintBudget / 8;
  if (!full && frame_ % 60 != 0) return;
  const std::uint64_t unusedFor = full ? 2 : kTintKeepFrames;
  struct Old {
    std::uint64_t lastUsed;
    Entry* entry;
    std::uint64_t key;
  };
  // Candidates are collected first and erased afterwards, since erasing from a map while walking
  // it would invalidate the loop's iterator.
  std::vector<Old> old;
  for (auto& [texture, entry] : withPixels_) {
    for (const auto& [key, copy] : entry->tinted) {
      if (copy.lastUsed + unusedFor < frame_) old.push_back({copy.lastUsed, entry, key});
    }
  }
  const std::size_t drop = std::min(old.size(), kTintDropsPerFrame);
  // Only the oldest `drop` entries need to be in order; the rest wait for a later frame.
  std::partial_sort(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(drop), old.end(),
                    [](const Old& x, const Old& y) { return x.lastUsed < y.lastUsed; });
  for (const Old& o : std::span(old).first(drop)) {
    o.entry->tinted.erase(o.key);
    tintBytes_ -= static_cast<std::size_t>(o.entry->pixels->w) * static_cast<std::size_t>(o.entry->pixels->h) * 4;
  }
}

void SpriteCache::EndFrame() {
  copiesThisFrame_ = 0;
  // The side tables are keyed by the texture's address, so they are cleaned before the texture
  // dies; a later texture at the same address would otherwise inherit its data.
  const auto drop = [this](std::map<Key, Entry>::iterator it) {
    bytes_ -= it->second.bytes;
    opaque_.erase(it->second.texture.get());
    parts_.erase(it->second.texture.get());
    rowShades_.erase(it->second.texture.get());
    if (Entry& entry = it->second; entry.pixels) {
      const std::size_t each = static_cast<std::size_t>(entry.pixels->w) * static_cast<std::size_t>(entry.pixels->h) * 4;
      // Covers the kept pixels and every tinted copy: a 64x64 picture with three copies gives back
      // 4 * 16384 = 65536 bytes.
      tintBytes_ -= each * (1 + entry.tinted.size());
      keptPixelBytes_ -= each;
      withPixels_.erase(entry.texture.get());
    }
    return textures_.erase(it);
  };
  TrimTints();
  for (auto it = textures_.begin(); it != textures_.end();) {
    const Entry& entry = it->second;
    it = !entry.prepared && entry.lastUsed + kKeepFrames < frame_ ? drop(it) : std::next(it);
  }
  // Beyond the age limit, the least recently used go until the budget fits. It is a soft limit:
  // when only prepared textures and those drawn this frame are left, the loop stops above it.
  while (bytes_ > budget_) {
    auto oldest = textures_.end();
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
      if (it->second.prepared || it->second.lastUsed == frame_) continue;  // kept ready, or drawn this frame
      if (oldest == textures_.end() || it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    }
    if (oldest == textures_.end()) break;
    drop(oldest);
  }
  // Streaks not continued this frame or the one before are forgotten: at frame 10, one last seen
  // at 8 goes and one seen at 9 stays.
  std::erase_if(steady_, [this](const auto& item) { return item.second.lastFrame + 1 < frame_; });
  // Advanced last, because all the comparisons above are meant for the frame just drawn.
  ++frame_;
}

}  // namespace engine
