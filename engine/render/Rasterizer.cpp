#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render/DrawHash.h"
#include "engine/render/ScaledCopy.h"
#include "engine/render/SdlColor.h"
#include "engine/render/Triangulate.h"

namespace engine {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;

SDL_Vertex Vertex(Vec2 p, SDL_Color color) { return {{p.x, p.y}, color, {0, 0}}; }

// Segments for an arc of `radians` at `radius` pixels: about 3 pixels each.
int Segments(float radiusPixels, float radians, int least, int most) {
  return std::clamp(static_cast<int>(std::ceil(radiusPixels * radians / 3)), least, most);
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The size on a ladder of twelve steps per doubling (each under 6% from the next) whose
// longer side is nearest `size`'s: drawn from few textures, each at its own size.
Vec2 SizeStep(Vec2 size) {
  const float side = std::max(size.x, size.y);
  if (side < 8) return size;  // a few pixels: every size is a step
  const float step = std::round(std::exp2(std::round(std::log2(side) * 12) / 12));
  return size * (step / side);
}

// A shape drawn this many pixels wide or more is off any sane screen: skip it.
constexpr float kMaxPixels = 1 << 20;

}  // namespace

Rasterizer::Rasterizer(SDL_Renderer* renderer)
    : renderer_(renderer), sprites_(renderer), texts_(renderer, fonts_), layers_(renderer) {
  SDL_RendererInfo info{};
  software_ = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  sprites_.SetSoftwareRenderer(software_);
}

Vec2 Rasterizer::Mapping::Point(Vec2 p) const {
  return space == DrawSpace::World ? camera->WorldToScreen(p, *window) : window->ToPixels(p);
}

Vec2 Rasterizer::Mapping::Offset(Vec2 d, float degrees) const {
  // To pixel axes (y down), then a counter-clockwise turn as seen on screen.
  const Vec2 px{d.x * scale, space == DrawSpace::World ? -d.y * scale : d.y * scale};
  if (degrees == 0) return px;
  const float c = std::cos(degrees * kDegrees);
  const float s = std::sin(degrees * kDegrees);
  return {px.x * c + px.y * s, -px.x * s + px.y * c};
}

Rasterizer::Mapping Rasterizer::MappingFor(DrawSpace space, const Camera& camera, const Letterbox& window) {
  const float scale = space == DrawSpace::World ? camera.ReferencePixelsPerUnit() * window.Scale() : window.Scale();
  return {&camera, &window, space, scale};
}

void Rasterizer::Draw(const DrawList& list, const Camera& camera, const Letterbox& window, std::optional<Color> backdrop) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  shapeBlend_ = SDL_BLENDMODE_BLEND;
  const Mapping world = MappingFor(DrawSpace::World, camera, window);
  const Mapping canvas = MappingFor(DrawSpace::Canvas, camera, window);
  clip_ = {-1, -1, -1, -1};  // the renderer's clip is unknown: set it afresh
  SetClip({}, window);
  const std::vector<const DrawCommand*> sorted = list.Sorted();
  const std::int64_t redrawsBefore = layerRedraws_;
  bool covered = false;
  const size_t first = FirstVisible(list, sorted, world, canvas, window, covered);
  if (backdrop && !covered) {
    // A full-window fill costs as much as a copy: only when something of it shows.
    const PixelRect v = window.Viewport();
    const SDL_Rect viewport{v.x, v.y, v.width, v.height};
    const SDL_Color c = ToSdl(*backdrop);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &viewport);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  for (size_t i = first; i < sorted.size();) {
    if (const LayerGroup* group = list.GroupOf(sorted[i]->layer)) {
      // A group's layers are consecutive in the order: the run from here is all of it.
      size_t end = i;
      while (end < sorted.size() && group->Holds(sorted[end]->layer)) ++end;
      FlushSprites();
      const int hiddenFrom = OpaqueBottomFrom(std::span(sorted).subspan(end), world, canvas, window);
      DrawGroup(*group, std::span(sorted).subspan(i, end - i), world, canvas, camera, window, hiddenFrom);
      i = end;
      continue;
    }
    DrawOne(world, canvas, *sorted[i], window);
    ++i;
  }
  FlushSprites();
  // The textures of the groups' looks, kept while a cover hides them (a scene loading) and
  // made ahead of a cross-fade, in frames that drew no group again.
  for (const LayerGroup& group : list.Groups()) {
    const bool mayMake = layerRedraws_ == redrawsBefore;
    layers_.Prepare(group, window.WindowWidth(), window.WindowHeight(), LayerCache::Look::Whole, mayMake);
    if (group.fadeInFirstLayer > group.firstLayer && group.fadeInFirstLayer <= group.lastLayer) {
      for (const auto look : {LayerCache::Look::FadingIn, LayerCache::Look::Blended})
        layers_.Prepare(group, window.WindowWidth(), window.WindowHeight(), look, mayMake);
    }
  }
  // While nothing is cached (a splash, a loading screen), textures for the next background.
  if (list.Groups().empty()) layers_.KeepSpares(window.WindowWidth(), window.WindowHeight());
}

size_t Rasterizer::FirstVisible(const DrawList& list, const std::vector<const DrawCommand*>& sorted,
                                const Mapping& world, const Mapping& canvas, const Letterbox& window, bool& covered) {
  covered = true;
  // What lies under a draw that hides the whole canvas is not drawn at all (a menu's opaque
  // backdrop over the court, the fade cover between scenes).
  const PixelRect v = window.Viewport();
  const auto covers = [&](Vec2 center, Vec2 size) {
    return center.x - size.x / 2 <= static_cast<float>(v.x) + 0.5f && center.y - size.y / 2 <= static_cast<float>(v.y) + 0.5f &&
           center.x + size.x / 2 >= static_cast<float>(v.x + v.width) - 0.5f &&
           center.y + size.y / 2 >= static_cast<float>(v.y + v.height) - 0.5f;
  };
  // A canvas clips its draws to itself: a clip as big as the canvas keeps nothing out.
  const auto clipCovers = [&](const CanvasRect& clip) {
    const Vec2 a = window.ToPixels({clip.x, clip.y});
    const Vec2 b = window.ToPixels({clip.x + clip.width, clip.y + clip.height});
    return covers((a + b) * 0.5f, b - a);
  };
  for (size_t i = sorted.size(); i-- > 0;) {
    const DrawCommand& command = *sorted[i];
    if (const LayerGroup* group = list.GroupOf(command.layer)) {
      if (!group->opaque || group->scale < 1) continue;
      // The whole group is drawn from its first command.
      while (i > 0 && group->Holds(sorted[i - 1]->layer)) --i;
      return i;
    }
    const CanvasRect& clip = command.layer.clip;
    if ((clip.width > 0 || clip.height > 0) && !clipCovers(clip)) continue;
    const Mapping& map = command.layer.space == DrawSpace::World ? world : canvas;
    if (const auto* rect = std::get_if<RectDraw>(&command.shape)) {
      if (ToSdl(rect->color).a == 255 && rect->rotation == 0 && rect->cornerRadius <= 0 &&
          covers(map.Point(rect->center), rect->size * map.scale)) {
        return i;
      }
    } else if (const auto* sprite = std::get_if<SpriteDraw>(&command.shape)) {
      if (ToSdl(sprite->tint).a != 255 || sprite->rotation != 0) continue;
      // A UI picture covers whole pixels, its edges rounded (see DrawShape).
      const auto pictureCovers = [&](Vec2 size) {
        const Vec2 centre = map.Point(sprite->center);
        if (map.space != DrawSpace::Canvas) return covers(centre, size);
        const Vec2 a{std::round(centre.x - size.x / 2), std::round(centre.y - size.y / 2)};
        const Vec2 b{std::round(centre.x + size.x / 2), std::round(centre.y + size.y / 2)};
        return covers((a + b) * 0.5f, b - a);
      };
      if (!(sprite->size.x > 0 && sprite->size.y > 0) || !pictureCovers(sprite->size * map.scale)) continue;
      const ResolvedSprite resolved = Resolve(map, *sprite);
      if (resolved.texture && sprites_.IsOpaque(resolved.texture) && pictureCovers(resolved.size)) return i;
    }
  }
  covered = false;
  return 0;
}

int Rasterizer::OpaqueBottomFrom(std::span<const DrawCommand* const> later, const Mapping& world,
                                 const Mapping& canvas, const Letterbox& window) {
  const PixelRect v = window.Viewport();
  const int end = v.y + v.height;
  // The rows each opaque, upright, unfaded picture spanning the viewport's width covers, as
  // whole rows inside it.
  std::vector<std::pair<int, int>> bands;
  for (const DrawCommand* command : later) {
    const auto* sprite = std::get_if<SpriteDraw>(&command->shape);
    if (!sprite || ToSdl(sprite->tint).a != 255 || std::fmod(sprite->rotation, 360.0f) != 0) continue;
    const CanvasRect& clip = command->layer.clip;
    if (clip.width > 0 || clip.height > 0) continue;
    const Mapping& map = command->layer.space == DrawSpace::World ? world : canvas;
    if (sprite->size.x > 0 && std::abs(sprite->size.x) * map.scale < static_cast<float>(v.width)) continue;  // too narrow
    const ResolvedSprite resolved = Resolve(map, *sprite);
    if (!resolved.texture || !sprites_.IsOpaque(resolved.texture)) continue;
    const Vec2 centre = map.Point(sprite->center);
    const Vec2 half = resolved.size * 0.5f;
    if (centre.x - half.x > static_cast<float>(v.x) - 1 || centre.x + half.x < static_cast<float>(v.x + v.width) + 1) continue;
    int top = static_cast<int>(std::ceil(centre.y - half.y)) + 1;  // whole rows only, wherever the edges fall
    int bottom = static_cast<int>(std::floor(centre.y + half.y)) - 1;
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(resolved.texture, nullptr, nullptr, &tw, &th);
    if (software_ && map.space == DrawSpace::World && std::abs(static_cast<float>(tw) - resolved.size.x) <= 1 &&
        std::abs(static_cast<float>(th) - resolved.size.y) <= 1) {
      top = static_cast<int>(std::round(centre.y - static_cast<float>(th) * 0.5f));  // as DrawShape places it
      bottom = top + th - 1;
    }
    bands.emplace_back(top, bottom);
  }
  // Joined upwards from the viewport's bottom edge.
  std::sort(bands.begin(), bands.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  int from = end;
  for (const auto& [top, bottom] : bands) {
    if (bottom + 1 < from) break;
    from = std::min(from, top);
  }
  return std::max(from, v.y);
}

void Rasterizer::DrawOne(const Mapping& world, const Mapping& canvas, const DrawCommand& command,
                             const Letterbox& window) {
  const Mapping& map = command.layer.space == DrawSpace::World ? world : canvas;
  if (!std::holds_alternative<SpriteDraw>(command.shape)) FlushSprites();
  SetClip(command.layer.clip, window);
  std::visit([&](const auto& shape) { DrawShape(map, shape); }, command.shape);
}

void Rasterizer::DrawGroup(const LayerGroup& group, std::span<const DrawCommand* const> commands,
                           const Mapping& world, const Mapping& canvas, const Camera& camera, const Letterbox& window,
                           int hiddenFrom) {
  // The draws are in layer order: those of the look fading in come last.
  const auto fadeFrom = std::find_if(commands.begin(), commands.end(), [&](const DrawCommand* command) {
    return command->layer.layer >= group.fadeInFirstLayer;
  });
  const auto fadingOut = commands.first(static_cast<std::size_t>(fadeFrom - commands.begin()));
  const auto fadingIn = commands.subspan(fadingOut.size());
  const float fade = std::isfinite(group.fadeIn) ? std::clamp(group.fadeIn, 0.0f, 1.0f) : 0.0f;
  const Uint8 alpha = fadingIn.empty() ? 0 : static_cast<Uint8>(std::lround(fade * 255));
  const int width = window.WindowWidth();
  const int height = window.WindowHeight();
  LayerCache::Slot* slot = layers_.SlotFor(group, width, height);
  if (!slot) {
    // Drawn as it is, without a fade: the nearer look.
    for (const DrawCommand* command : alpha >= 128 ? fadingIn : fadingOut) DrawOne(world, canvas, *command, window);
    return;
  }
  const PixelRect v = window.Viewport();
  const Mapping& map = group.space == DrawSpace::World ? world : canvas;
  const Vec2 pivot = map.Point(group.pivot);
  const float s = std::isfinite(group.scale) && group.scale > 0 ? group.scale : 1.0f;
  // The picture's rows kept up to date: down to the hidden band, unless a shrinking copy (or a
  // band above the pivot) would pull rows from under it into view.
  const int kept = s >= 1 && hiddenFrom >= pivot.y ? hiddenFrom - v.y : v.height;
  LayerCache::Slot* picture = slot;
  LayerCache::Slot* in = alpha == 0 ? nullptr : layers_.SlotFor(group, width, height, LayerCache::Look::FadingIn);
  const std::uint64_t outSignature = Signature(fadingOut, world, canvas, camera, window, kept);
  const std::uint64_t inSignature = in ? Signature(fadingIn, world, canvas, camera, window, kept) : 0;
  const auto stale = [](const LayerCache::Slot& look, std::uint64_t signature) { return !look.filled || look.signature != signature; };
  // A look drawn again is not blended in the same frame, and at most one is drawn a frame: a
  // look fading in shows from the frame after it is drawn, and waits while the look fading out
  // is drawn.
  if (in && alpha != 255 && stale(*in, inSignature)) {
    if (!stale(*slot, outSignature)) Refresh(*in, group, fadingIn, inSignature, world, canvas, window, kept);
    in = nullptr;
  }
  if (!in) {
    // A cross-fade over: the look it faded in is the group's now, drawn already.
    LayerCache::Slot* faded = stale(*slot, outSignature) ? layers_.Existing(group, width, height, LayerCache::Look::FadingIn) : nullptr;
    if (faded && faded->filled && faded->signature == outSignature) {
      std::swap(slot->texture, faded->texture);
      std::swap(slot->signature, faded->signature);
    }
    Refresh(*slot, group, fadingOut, outSignature, world, canvas, window, kept);
  } else if (alpha == 255) {
    // The look faded in shows alone.
    picture = in;
    Refresh(*in, group, fadingIn, inSignature, world, canvas, window, kept);
  } else {
    Refresh(*slot, group, fadingOut, outSignature, world, canvas, window, kept);
    Refresh(*in, group, fadingIn, inSignature, world, canvas, window, kept);
    const SDL_Rect area{v.x, v.y, v.width, kept};
    if (s == 1) {
      // Unscaled, the two looks go straight onto the frame.
      CopyGroup(*slot, group, 255, pivot, s, hiddenFrom, kept, window);
      CopyGroup(*in, group, alpha, pivot, s, hiddenFrom, kept, window);
      return;
    }
    // Scaled, the blend is made first, so the frame gets one scaled copy.
    picture = layers_.SlotFor(group, width, height, LayerCache::Look::Blended);
    if (!picture) return;
    const std::uint64_t signature = (slot->signature * 1099511628211ull ^ in->signature) * 31 + alpha;
    if (!picture->filled || picture->signature != signature) {
      SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
      SDL_SetRenderTarget(renderer_, picture->texture.get());
      clip_ = {-1, -1, -1, -1};
      SetClip({}, window);
      SDL_SetTextureAlphaMod(slot->texture.get(), 255);
      SDL_SetTextureBlendMode(slot->texture.get(), SDL_BLENDMODE_NONE);
      SDL_RenderCopy(renderer_, slot->texture.get(), &area, &area);
      SDL_SetTextureAlphaMod(in->texture.get(), alpha);
      SDL_SetTextureBlendMode(in->texture.get(), SDL_BLENDMODE_BLEND);
      SDL_RenderCopy(renderer_, in->texture.get(), &area, &area);
      SDL_SetTextureAlphaMod(in->texture.get(), 255);
      SDL_SetRenderTarget(renderer_, previous);
      clip_ = {-1, -1, -1, -1};
      picture->signature = signature;
      picture->filled = true;
    }
  }
  CopyGroup(*picture, group, 255, pivot, s, hiddenFrom, kept, window);
}

std::uint64_t Rasterizer::Signature(std::span<const DrawCommand* const> commands, const Mapping& world,
                                    const Mapping& canvas, const Camera& camera, const Letterbox& window, int kept) {
  // What the pixels depend on besides the draws: the view, and the textures of its pictures.
  std::uint64_t textures = 0;
  for (const DrawCommand* command : commands) {
    if (const auto* sprite = std::get_if<SpriteDraw>(&command->shape)) {
      const Mapping& map = command->layer.space == DrawSpace::World ? world : canvas;
      textures = textures * 1099511628211ull + reinterpret_cast<std::uintptr_t>(Resolve(map, *sprite).texture);
    }
  }
  return HashDraws(commands, HashView(camera, window, textures)) * 31 + static_cast<std::uint64_t>(kept);
}

void Rasterizer::Refresh(LayerCache::Slot& slot, const LayerGroup& group, std::span<const DrawCommand* const> commands,
                         std::uint64_t signature, const Mapping& world, const Mapping& canvas, const Letterbox& window,
                         int kept) {
  if (slot.filled && slot.signature == signature) return;
  ++layerRedraws_;
  const PixelRect v = window.Viewport();
  intoClearLayer_ = !group.opaque;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, slot.texture.get());
  SDL_SetTextureBlendMode(slot.texture.get(), SDL_BLENDMODE_NONE);
  clip_ = {-1, -1, -1, -1};
  clipBottom_ = v.y + kept;
  SetClip({}, window);
  const SDL_Rect area{v.x, v.y, v.width, kept};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, group.opaque ? 255 : 0);
  SDL_RenderFillRect(renderer_, &area);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  shapeBlend_ = SDL_BLENDMODE_BLEND;
  for (const DrawCommand* command : commands) DrawOne(world, canvas, *command, window);
  FlushSprites();
  SDL_SetRenderTarget(renderer_, previous);
  clip_ = {-1, -1, -1, -1};
  clipBottom_ = std::numeric_limits<int>::max();
  intoClearLayer_ = false;
  slot.signature = signature;
  slot.filled = true;
}

void Rasterizer::CopyGroup(const LayerCache::Slot& slot, const LayerGroup& group, Uint8 alpha, Vec2 pivot, float s,
                           int hiddenFrom, int kept, const Letterbox& window) {
  const PixelRect v = window.Viewport();
  SetClip({}, window);
  // The rows whose copy shows above the hidden band.
  const float lastRow = s == 1 ? static_cast<float>(hiddenFrom) : pivot.y + (static_cast<float>(hiddenFrom) - pivot.y) / s;
  const int rows = std::clamp(static_cast<int>(std::ceil(lastRow)) + 1 - v.y, 0, kept);
  if (rows <= 0) return;
  const SDL_Rect source{v.x, v.y, v.width, rows};
  SDL_Texture* texture = slot.texture.get();
  SDL_SetTextureAlphaMod(texture, alpha);
  SDL_SetTextureBlendMode(texture, group.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (s == 1) {
    SDL_RenderCopy(renderer_, texture, &source, &source);
  } else {
    const SDL_FRect target{pivot.x + (static_cast<float>(v.x) - pivot.x) * s, pivot.y + (static_cast<float>(v.y) - pivot.y) * s,
                           static_cast<float>(v.width) * s, static_cast<float>(rows) * s};
    CopyScaled(texture, source, target);
  }
  SDL_SetTextureAlphaMod(texture, 255);
}

void Rasterizer::CopyScaled(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target) {
  const bool inside = target.x >= static_cast<float>(clip_.x) && target.y >= static_cast<float>(clip_.y) &&
                      target.x + target.w <= static_cast<float>(clip_.x + clip_.w) &&
                      target.y + target.h <= static_cast<float>(clip_.y + clip_.h);
  if (inside) {
    SDL_RenderCopyF(renderer_, texture, &source, &target);
    return;
  }
  // A copy over the clip's edge (the pulse's zoom) is handed over as the part that shows.
  if (const auto part = VisiblePartOfScaledCopy(source, target, clip_)) SDL_RenderCopy(renderer_, texture, &part->source, &part->target);
}

void Rasterizer::SetClip(const CanvasRect& clip, const Letterbox& window) {
  const PixelRect v = window.Viewport();
  SDL_Rect rect{v.x, v.y, v.width, v.height};
  if (clip.width > 0 && clip.height > 0) {
    const Vec2 a = window.ToPixels({clip.x, clip.y});
    const Vec2 b = window.ToPixels({clip.x + clip.width, clip.y + clip.height});
    // Each edge rounded on its own, as the canvas's are: rounding the width instead could end
    // a clip of the whole canvas one column short of it.
    const int left = static_cast<int>(std::lround(a.x));
    const int top = static_cast<int>(std::lround(a.y));
    const SDL_Rect wanted{left, top, static_cast<int>(std::lround(b.x)) - left, static_cast<int>(std::lround(b.y)) - top};
    const SDL_Rect viewport = rect;
    if (SDL_IntersectRect(&viewport, &wanted, &rect) == SDL_FALSE) rect = {v.x, v.y, 0, 0};
  }
  if (rect.y + rect.h > clipBottom_) rect.h = std::max(0, clipBottom_ - rect.y);
  if (SDL_RectEquals(&rect, &clip_) == SDL_TRUE) return;
  FlushSprites();
  clip_ = rect;
  if (rect.w <= 0 || rect.h <= 0) {
    // SDL treats an empty clip as none: clip to one pixel off the canvas instead.
    const SDL_Rect nothing{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &nothing);
  } else {
    SDL_RenderSetClipRect(renderer_, &rect);
  }
}

void Rasterizer::FlushSprites() {
  if (batchTexture_ != nullptr && !batchIndices_.empty()) {
    // The vertex colours carry each sprite's tint; the texture's own modulation stays neutral.
    SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(batchTexture_, 255);
    // A picture with no transparent pixel, drawn unfaded, is copied without blending.
    const bool opaque = sprites_.IsOpaque(batchTexture_) &&
                        std::all_of(batchVertices_.begin(), batchVertices_.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
    SDL_SetTextureBlendMode(batchTexture_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                       batchIndices_.data(), static_cast<int>(batchIndices_.size()));
  }
  batchTexture_ = nullptr;
  batchVertices_.clear();
  batchIndices_.clear();
}

void Rasterizer::EndFrame() {
  sprites_.EndFrame();
  texts_.EndFrame();
  layers_.EndFrame();
}

void Rasterizer::Submit(int indexCount) {
  if (vertices_.empty() || indexCount <= 0) return;
  // An opaque shape replaces what is under it: without blending the software renderer fills
  // it at the speed of a memory fill (a full-screen band costs a twentieth of a blended one).
  const bool opaque = std::all_of(vertices_.begin(), vertices_.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
  const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (mode != shapeBlend_) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    shapeBlend_ = mode;
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     indexCount);
}

void Rasterizer::FillFan(Vec2 center, Color color) {
  const SDL_Color c = ToSdl(color);
  vertices_.clear();
  indices_.clear();
  vertices_.push_back(Vertex(center, c));
  const int n = static_cast<int>(points_.size());
  for (const Vec2& p : points_) vertices_.push_back(Vertex(p, c));
  for (int i = 0; i < n; ++i) indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % n});
  Submit(static_cast<int>(indices_.size()));
}

void Rasterizer::DrawShape(const Mapping& map, const RectDraw& rect) {
  if (ToSdl(rect.color).a == 0) return;
  const Vec2 size{std::abs(rect.size.x), std::abs(rect.size.y)};
  const float longest = std::max(size.x, size.y) * map.scale;
  if (!(longest > 0) || longest > kMaxPixels || !Finite(rect.center) || !std::isfinite(rect.rotation)) return;
  const Vec2 center = map.Point(rect.center);
  const Vec2 half = size * 0.5f;
  const float radius = rect.cornerRadius > 0 ? std::min({rect.cornerRadius, half.x, half.y}) : 0;
  points_.clear();
  if (radius * map.scale < 0.5f && std::fmod(rect.rotation, 360.0f) == 0) {
    // Upright: a plain fill, which the software renderer does at the speed of a memory fill
    // when opaque (its triangles are drawn a pixel at a time).
    const SDL_Color c = ToSdl(rect.color);
    const SDL_BlendMode mode = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (mode != shapeBlend_) {
      SDL_SetRenderDrawBlendMode(renderer_, mode);
      shapeBlend_ = mode;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // Whole pixels, as the canvas covers them (the renderer would cut the fractions off).
    const Vec2 extent = size * map.scale;
    const auto edge = [](float v) { return static_cast<int>(std::lround(v)); };
    const int left = edge(center.x - extent.x / 2);
    const int top = edge(center.y - extent.y / 2);
    const SDL_Rect box{left, top, edge(center.x + extent.x / 2) - left, edge(center.y + extent.y / 2) - top};
    if (box.w <= 0 || box.h <= 0) return;
    if (software_ && c.a != 255 && !intoClearLayer_ && box.w * box.h >= kStripFillPixels && FillThroughStrip(box, c, fillStrip_)) return;
    SDL_RenderFillRect(renderer_, &box);
    return;
  }
  if (radius * map.scale < 0.5f) {
    // Two triangles.
    const SDL_Color c = ToSdl(rect.color);
    vertices_.clear();
    // An upright rect's edges go to whole pixels, rounded as the canvas's own edges are: the
    // software renderer would cut its fractions off and leave a column or row uncovered.
    const bool upright = std::fmod(rect.rotation, 360.0f) == 0;
    for (const Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y}, Vec2{-half.x, half.y}}) {
      Vec2 at = center + map.Offset(corner, rect.rotation);
      if (upright) at = {std::round(at.x), std::round(at.y)};
      vertices_.push_back(Vertex(at, c));
    }
    indices_ = {0, 1, 2, 0, 2, 3};
    Submit(6);
    return;
  }
  // Four quarter arcs around the corners' circle centres.
  const int segments = Segments(radius * map.scale, std::numbers::pi_v<float> / 2, 2, 24);
  const Vec2 inner = half - Vec2{radius, radius};
  const Vec2 corners[4] = {{inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
  for (int q = 0; q < 4; ++q) {
    for (int i = 0; i <= segments; ++i) {
      const float a = (q + static_cast<float>(i) / segments) * std::numbers::pi_v<float> / 2;
      const Vec2 local = corners[q] + Vec2{std::cos(a), std::sin(a)} * radius;
      points_.push_back(center + map.Offset(local, rect.rotation));
    }
  }
  FillFan(center, rect.color);
}

bool Rasterizer::FillThroughStrip(const SDL_Rect& box, SDL_Color color, ColourStrip& strip) {
  if (!strip.texture || strip.width < box.w || strip.color.r != color.r || strip.color.g != color.g ||
      strip.color.b != color.b) {
    strip.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, box.w, kStripRows));
    void* pixels = nullptr;
    int pitch = 0;
    if (!strip.texture || SDL_LockTexture(strip.texture.get(), nullptr, &pixels, &pitch) != 0) {
      strip.texture.reset();
      return false;
    }
    const Uint32 value = 0xff000000u | Uint32{color.r} << 16 | Uint32{color.g} << 8 | color.b;
    for (int y = 0; y < kStripRows; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
      std::fill(row, row + box.w, value);
    }
    SDL_UnlockTexture(strip.texture.get());
    strip.width = box.w;
    strip.color = color;
  }
  SDL_SetTextureBlendMode(strip.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(strip.texture.get(), color.a);
  for (int y = box.y; y < box.y + box.h; y += kStripRows) {
    const int rows = std::min(kStripRows, box.y + box.h - y);
    const SDL_Rect from{0, 0, box.w, rows};
    const SDL_Rect to{box.x, y, box.w, rows};
    SDL_RenderCopy(renderer_, strip.texture.get(), &from, &to);
  }
  return true;
}

void Rasterizer::DrawRowShade(const RowShade& shade, Vec2 topLeft, int width, bool lastRowAgain, Uint8 alpha) {
  FlushSprites();
  batchTexture_ = nullptr;
  const int x = static_cast<int>(topLeft.x);
  const int y = static_cast<int>(topLeft.y);
  const int rows = static_cast<int>(shade.rowAlpha.size());
  const auto rowAlpha = [&](int row) { return shade.rowAlpha[static_cast<std::size_t>(std::min(row, rows - 1))]; };
  const int drawn = rows + (lastRowAgain ? 1 : 0);
  for (int from = 0; from < drawn;) {
    int to = from + 1;
    while (to < drawn && rowAlpha(to) == rowAlpha(from)) ++to;
    const Uint8 a = static_cast<Uint8>((rowAlpha(from) * alpha + 127) / 255);
    if (a > 0) {
      const SDL_Color c{shade.color.r, shade.color.g, shade.color.b, a};
      (void)FillThroughStrip({x, y + from, width, to - from}, c, shadeStrip_);
    }
    from = to;
  }
}

void Rasterizer::DrawShape(const Mapping& map, const CircleDraw& circle) {
  const float radius = std::abs(circle.radius) * map.scale;
  if (circle.color.a <= 0 || !(radius > 0) || radius > kMaxPixels || !Finite(circle.center)) return;
  const Vec2 center = map.Point(circle.center);
  const int segments = Segments(radius, 2 * std::numbers::pi_v<float>, 12, 256);
  points_.clear();
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / segments;
    points_.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
  }
  FillFan(center, circle.color);
}

void Rasterizer::DrawShape(const Mapping& map, const LineDraw& line) {
  if (line.color.a <= 0 || !Finite(line.from) || !Finite(line.to) || !std::isfinite(line.thickness)) return;
  const Vec2 a = map.Point(line.from);
  const Vec2 b = map.Point(line.to);
  const Vec2 d = b - a;
  const float length = d.Length();
  // At least one pixel wide, so a hairline never vanishes.
  const float half = std::max(std::abs(line.thickness) * map.scale, 1.0f) / 2;
  if (!(length > 0) || length > kMaxPixels || half > kMaxPixels) return;
  const Vec2 n = Vec2{-d.y, d.x} * (half / length);
  const SDL_Color c = ToSdl(line.color);
  vertices_ = {Vertex(a + n, c), Vertex(b + n, c), Vertex(b - n, c), Vertex(a - n, c)};
  indices_ = {0, 1, 2, 0, 2, 3};
  Submit(6);
}

void Rasterizer::DrawShape(const Mapping& map, const PolygonDraw& polygon) {
  if (polygon.color.a <= 0 || polygon.points.size() < 3) return;
  points_.clear();
  for (const Vec2& p : polygon.points) {
    if (!Finite(p)) return;
    points_.push_back(map.Point(p));
  }
  const std::vector<int> triangles = Triangulate(points_);
  if (triangles.empty()) return;
  const SDL_Color c = ToSdl(polygon.color);
  vertices_.clear();
  for (const Vec2& p : points_) vertices_.push_back(Vertex(p, c));
  indices_ = triangles;
  Submit(static_cast<int>(indices_.size()));
}

Rasterizer::ResolvedSprite Rasterizer::Resolve(const Mapping& map, const SpriteDraw& sprite) {
  if (sprite.tint.a <= 0 || !Finite(sprite.center) || !std::isfinite(sprite.rotation) || sprite.file.empty()) return {};
  Vec2 size{std::abs(sprite.size.x) * map.scale, std::abs(sprite.size.y) * map.scale};
  if (size.x <= 0 || size.y <= 0) {
    const std::optional<Vec2> natural = sprites_.NaturalSize(sprite.file);
    if (!natural) return {};
    if (size.x <= 0 && size.y <= 0) {
      size = *natural * map.window->Scale();
    } else if (size.x <= 0) {
      size.x = size.y * natural->x / natural->y;
    } else {
      size.y = size.x * natural->y / natural->x;
    }
  }
  if (!(size.x >= 0.5f && size.y >= 0.5f) || std::max(size.x, size.y) > kMaxPixels) return {};
  if (software_ && sprite.approximateSize) size = SizeStep(size);
  return {sprites_.Get(sprite.file, static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))), size};
}

void Rasterizer::DrawShape(const Mapping& map, const SpriteDraw& sprite) {
  auto [texture, size] = Resolve(map, sprite);
  if (texture == nullptr) return;
  SDL_Color tint = ToSdl(sprite.tint);
  // A fade of one colour fades as faded rows (below), without a tinted copy.
  const bool shaded = software_ && (tint.r & tint.g & tint.b) == 255 && sprites_.RowShadeFor(texture);
  if (software_ && !shaded && (tint.r & tint.g & tint.b & tint.a) != 255) {
    if (SDL_Texture* tinted = sprites_.TintedCopy(texture, tint)) {
      texture = tinted;
      tint = {255, 255, 255, 255};
    }
  }
  if (texture != batchTexture_) {
    FlushSprites();
    batchTexture_ = texture;
  }
  Vec2 center = map.Point(sprite.center);
  // Corners in screen pixels, turned about the centre (counter-clockwise on screen).
  const float c = std::cos(sprite.rotation * kDegrees);
  const float s = std::sin(sprite.rotation * kDegrees);
  const auto corner = [&](float x, float y) { return center + Vec2{x * c + y * s, -x * s + y * c}; };
  Vec2 half = size * 0.5f;
  const bool upright = std::fmod(sprite.rotation, 360.0f) == 0;
  if (software_ && upright && map.space == DrawSpace::World) {
    // A texture made for this size (not a stand-in of another) is drawn at exactly its own
    // pixels, from a whole pixel: the renderer then blends it without scaling. (The UI's
    // pictures cover whole pixels as the canvas does, below.)
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (std::abs(static_cast<float>(tw) - size.x) <= 1 && std::abs(static_cast<float>(th) - size.y) <= 1) {
      const Vec2 topLeft{std::round(center.x - static_cast<float>(tw) * 0.5f), std::round(center.y - static_cast<float>(th) * 0.5f)};
      half = {static_cast<float>(tw) * 0.5f, static_cast<float>(th) * 0.5f};
      center = topLeft + half;
    }
  }
  const float u0 = sprite.flipX ? 1.0f : 0.0f;
  const float v0 = sprite.flipY ? 1.0f : 0.0f;
  // A UI picture's edge column or row drawn again (see below).
  struct Strip {
    Vec2 a, b;
    float ua, va, ub, vb;
  };
  std::array<Strip, 2> strips{};
  std::size_t stripCount = 0;
  bool extraColumn = false;
  bool extraRow = false;
  Vec2 tl = corner(-half.x, -half.y);
  Vec2 tr = corner(half.x, -half.y);
  Vec2 br = corner(half.x, half.y);
  Vec2 bl = corner(-half.x, half.y);
  if (map.space == DrawSpace::Canvas && upright) {
    // An upright picture of the UI covers whole pixels, as the canvas does (the software
    // renderer cuts fractions off: a full-canvas picture left the last column bare).
    for (Vec2* p : {&tl, &tr, &br, &bl}) *p = {std::round(p->x), std::round(p->y)};
    if (software_) {
      // Edges rounded apart can make the rect a pixel off its texture: drawn at the texture's
      // size instead, so it is not rescaled. One spanning the window edge to edge and a pixel
      // short of it gets its last column (or row) again in that pixel.
      int tw = 0;
      int th = 0;
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
      const PixelRect v = map.window->Viewport();
      const auto fit = [](float& low, float& high, int size, int viewLow, int viewHigh) {
        const float have = high - low;
        if (have == static_cast<float>(size) || std::abs(have - static_cast<float>(size)) > 1) return false;
        const bool atLow = low <= static_cast<float>(viewLow);
        const bool atHigh = high >= static_cast<float>(viewHigh);
        if (atHigh && !atLow) {
          low = high - static_cast<float>(size);
        } else {
          high = low + static_cast<float>(size);
        }
        return atLow && atHigh && have > static_cast<float>(size);
      };
      const bool columnAgain = fit(tl.x, br.x, tw, v.x, v.x + v.width);
      const bool rowAgain = fit(tl.y, br.y, th, v.y, v.y + v.height);
      tr = {br.x, tl.y};
      bl = {tl.x, br.y};
      const auto strip = [&](Vec2 a, Vec2 b, float ua, float va, float ub, float vb) {
        strips[stripCount++] = {a, b, ua, va, ub, vb};
      };
      // The texture's edge column (row) as drawn: its last one, or its first when mirrored.
      const float lastU = sprite.flipX ? 0.0f : 1.0f;
      const float lastV = sprite.flipY ? 0.0f : 1.0f;
      const float du = 1.0f / static_cast<float>(std::max(tw, 1));
      const float dv = 1.0f / static_cast<float>(std::max(th, 1));
      if (columnAgain) {
        strip({br.x, tl.y}, {br.x + 1, br.y}, sprite.flipX ? du : 1 - du, v0, lastU, 1 - v0);
      }
      if (rowAgain) {
        strip({tl.x, br.y}, {br.x, br.y + 1}, u0, sprite.flipY ? dv : 1 - dv, 1 - u0, lastV);
      }
      extraColumn = columnAgain;
      extraRow = rowAgain;
    }
  }
  if (software_ && upright && !sprite.flipX && !sprite.flipY && (tint.r & tint.g & tint.b) == 255) {
    const SpriteCache::Parts* parts = stripCount == 0 ? sprites_.PartsOf(texture) : nullptr;
    // Faded rows blended into a layer with an alpha channel would make it opaque there.
    const RowShade* shade = intoClearLayer_ ? nullptr : sprites_.RowShadeFor(texture);
    if (parts || shade) {
      int tw = 0;
      int th = 0;
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
      if (br.x - tl.x == static_cast<float>(tw) && br.y - tl.y == static_cast<float>(th) && tl.x == std::round(tl.x) &&
          tl.y == std::round(tl.y)) {
        if (shade && static_cast<int>(shade->rowAlpha.size()) == th) {
          // Its edge column or row again is one more pixel of the same rows.
          DrawRowShade(*shade, tl, tw + (extraColumn ? 1 : 0), extraRow, tint.a);
          return;
        }
        if (parts) {
          DrawSpans(texture, *parts, tl, tint.a);
          return;
        }
      }
    }
  }
  const int first = static_cast<int>(batchVertices_.size());
  batchVertices_.push_back({{tl.x, tl.y}, tint, {u0, v0}});
  batchVertices_.push_back({{tr.x, tr.y}, tint, {1 - u0, v0}});
  batchVertices_.push_back({{br.x, br.y}, tint, {1 - u0, 1 - v0}});
  batchVertices_.push_back({{bl.x, bl.y}, tint, {u0, 1 - v0}});
  batchIndices_.insert(batchIndices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  for (const Strip& extra : std::span(strips).first(stripCount)) {
    const int at = static_cast<int>(batchVertices_.size());
    batchVertices_.push_back({{extra.a.x, extra.a.y}, tint, {extra.ua, extra.va}});
    batchVertices_.push_back({{extra.b.x, extra.a.y}, tint, {extra.ub, extra.va}});
    batchVertices_.push_back({{extra.b.x, extra.b.y}, tint, {extra.ub, extra.vb}});
    batchVertices_.push_back({{extra.a.x, extra.b.y}, tint, {extra.ua, extra.vb}});
    batchIndices_.insert(batchIndices_.end(), {at, at + 1, at + 2, at, at + 2, at + 3});
  }
}

void Rasterizer::DrawSpans(SDL_Texture* texture, const SpriteCache::Parts& parts, Vec2 topLeft, Uint8 alpha) {
  FlushSprites();
  batchTexture_ = nullptr;
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, alpha);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_SetTextureBlendMode(texture, mode);
  const int x = static_cast<int>(topLeft.x);
  const int y = static_cast<int>(topLeft.y);
  for (std::size_t i = 0; i < parts.spans.size(); ++i) {
    const PictureSpan& span = parts.spans[i];
    const SDL_Rect to{x + span.rect.x, y + span.rect.y, span.rect.w, span.rect.h};
    if (SDL_Texture* solid = i < parts.solids.size() ? parts.solids[i].get() : nullptr) {
      SDL_SetTextureAlphaMod(solid, alpha);
      SDL_SetTextureBlendMode(solid, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_RenderCopy(renderer_, solid, nullptr, &to);
      continue;
    }
    const SDL_BlendMode wanted = span.solid && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (wanted != mode) SDL_SetTextureBlendMode(texture, mode = wanted);
    SDL_RenderCopy(renderer_, texture, &span.rect, &to);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

void Rasterizer::DrawShape(const Mapping& map, const TextDraw& text) {
  if (text.color.a <= 0 || !Finite(text.position)) return;
  const float pixelSize = text.size * map.scale;
  if (!(pixelSize >= 1) || pixelSize > 2048) return;
  const int outline = text.outline > 0 ? std::max(1, static_cast<int>(std::lround(text.outline * map.scale))) : 0;
  const int wrap = text.wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(text.wrapWidth * map.scale))) : 0;
  // Text a quarter visible or less may wait a frame or two for its rendering.
  const TextTexture t = texts_.Get(text, static_cast<int>(std::lround(pixelSize)), wrap, outline, false, text.color.a <= 0.25f);
  if (t.texture == nullptr) return;
  const SDL_Color color = ToSdl(t.tinted ? text.color : Color{1, 1, 1, text.color.a});
  SDL_SetTextureColorMod(t.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(t.texture, color.a);
  const Vec2 anchor = map.Point(text.position);
  const float w = static_cast<float>(t.width) * t.scale;
  const float h = static_cast<float>(t.height) * t.scale;
  float x = anchor.x;
  if (text.align == TextAlign::Center) x -= w / 2;
  if (text.align == TextAlign::Right) x -= w;
  float y = anchor.y;
  if (text.anchor == TextAnchor::Middle) y -= h / 2;
  if (text.anchor == TextAnchor::Bottom) y -= h;
  const SDL_FRect dst{std::round(x), std::round(y), w, h};  // whole pixels keep glyphs sharp
  SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
}

Vec2 Rasterizer::MeasureText(const TextDraw& text, DrawSpace space, const Camera& camera, const Letterbox& window) {
  const Mapping map = MappingFor(space, camera, window);
  const float pixelSize = text.size * map.scale;
  if (!(pixelSize >= 1) || pixelSize > 2048) return {};
  const int outline = text.outline > 0 ? std::max(1, static_cast<int>(std::lround(text.outline * map.scale))) : 0;
  const int wrap = text.wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(text.wrapWidth * map.scale))) : 0;
  return texts_.Measure(text, static_cast<int>(std::lround(pixelSize)), wrap, outline) * (1 / map.scale);
}

}  // namespace engine
