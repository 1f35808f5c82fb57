/*
 * Renders texts to textures and keeps them for later frames, keyed by everything that changes
 * their pixels. Get returns the exact texture if it has one, else a scaled one of the same look,
 * else renders anew. Measure asks the font for sizes where it can and goes through Get otherwise.
 * EndFrame has to run once after each frame's draws: its frame counter drives both the eviction
 * and the count of steady draws.
 */
#include "engine/render/TextCache.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SdlColor.h"

namespace engine {
namespace {

int WrapAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

// The alignment is state of the font, which other texts use too, so it is set before each render.
// A wrap width of 0 breaks only at line breaks; a negative one is raised to 0, as the unsigned
// cast would make it huge.
SDL_Surface* RenderLines(TTF_Font* font, const std::string& text, SDL_Color color, int wrapPixels, TextAlign align) {
  TTF_SetFontWrappedAlign(font, WrapAlign(align));
  return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, static_cast<Uint32>(std::max(wrapPixels, 0)));
}

// Lines stacked a line skip apart, the first at least a line high, as the font lays them out.
std::optional<Vec2> MeasureLines(TTF_Font* font, const std::string& text) {
  int width = 0;
  int height = 0;
  int lines = 0;
  // `<=` lets the last line through: without a line break `end` is the text's size, and the next
  // start lies past it.
  for (std::size_t start = 0; start <= text.size(); ++lines) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) != 0) return std::nullopt;
    width = std::max(width, w);
    height = std::max(height, h);
    start = end + 1;
  }
  if (lines == 1) return Vec2{static_cast<float>(width), static_cast<float>(height)};
  const int skip = TTF_FontLineSkip(font);
  // With a line height of 20, a skip of 24 and three lines this gives 24 + 24 * 2 = 72.
  return Vec2{static_cast<float>(width), static_cast<float>(std::max(height, skip) + skip * (lines - 1))};
}

}  // namespace

SurfaceHandle TextCache::Render(const TextDraw& text, int pixelSize, int wrapPixels, int outlinePixels) {
  TTF_Font* fill = fonts_->Get(text.font, pixelSize, 0);
  if (fill == nullptr) return nullptr;
  if (outlinePixels <= 0) {
    // White, so that one texture serves every colour: the key of a text without outline holds no
    // colour, and Get reports it as tinted.
    SurfaceHandle surface(RenderLines(fill, text.text, {255, 255, 255, 255}, wrapPixels, text.align));
    if (!surface) Log::Warning("Could not render the text '", text.text, "': ", TTF_GetError());
    return surface;
  }
  TTF_Font* outline = fonts_->Get(text.font, pixelSize, outlinePixels);
  if (outline == nullptr) return nullptr;
  // The outline font's glyphs are `outlinePixels` larger on every side: the fill goes on top
  // of them, shifted by that much.
  SurfaceHandle back(RenderLines(outline, text.text, ToSdl(text.outlineColor.WithAlpha(1)), wrapPixels, text.align));
  // Both layers are rendered opaque because Get's key leaves alpha out; a baked alpha would be
  // reused for the same text at another one.
  SurfaceHandle front(RenderLines(fill, text.text, ToSdl(text.color.WithAlpha(1)), wrapPixels, text.align));
  if (!back || !front) {
    Log::Warning("Could not render the text '", text.text, "': ", TTF_GetError());
    return nullptr;
  }
  // Blending keeps the outline visible through the fill's transparent pixels.
  SDL_SetSurfaceBlendMode(front.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect at{outlinePixels, outlinePixels, front->w, front->h};
  SDL_BlitSurface(front.get(), nullptr, back.get(), &at);
  return back;
}

// The texture stays the cache's and EndFrame may destroy it, so it must not be held across frames.
// The result is empty for an empty text, a failed render, or a `mayWait` text put off to a later
// frame.
TextTexture TextCache::Get(const TextDraw& text, int pixelSize, int wrapPixels, int outlinePixels, bool exact,
                           bool mayWait) {
  if (text.text.empty() || pixelSize <= 0) return {};
  std::string look = Concat(text.font, '|', static_cast<int>(text.align), '|', outlinePixels > 0 ? 1 : 0);
  if (outlinePixels > 0) {
    const SDL_Color f = ToSdl(text.color);
    const SDL_Color o = ToSdl(text.outlineColor);
    look += Concat('|', int{f.r}, ',', int{f.g}, ',', int{f.b}, '|', int{o.r}, ',', int{o.g}, ',', int{o.b});
  }
  look += '|';
  look += text.text;
  const std::string key = Concat(pixelSize, '|', wrapPixels, '|', outlinePixels, '|', look);
  if (const auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return {it->second.texture.get(), it->second.width, it->second.height, it->second.tinted};
  }
  if (!exact && !Steadied(key)) {
    if (Entry* near = StandIn(look, pixelSize, wrapPixels)) {
      near->lastUsed = frame_;
      return {near->texture.get(), near->width, near->height, near->tinted,
              static_cast<float>(pixelSize) / static_cast<float>(near->pixelSize)};
    }
  }
  // Tested before rendering, so the text that crosses the limit is still rendered whole. Texts
  // that may not wait ignore the limit but count towards it.
  if (mayWait && renderedPixelsThisFrame_ >= kWaitingRenderPixels) return {};
  const SurfaceHandle surface = Render(text, pixelSize, wrapPixels, outlinePixels);
  if (!surface) return {};
  renderedPixelsThisFrame_ += static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h);
  TextureHandle texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!texture) {
    Log::Warning("Could not make a texture for the text '", text.text, "': ", SDL_GetError());
    return {};
  }
  ++renders_;
  steady_.erase(key);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  const bool tinted = outlinePixels <= 0;
  const std::size_t bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
  bytes_ += bytes;
  Entry& entry = entries_[key];
  entry = {std::move(texture), surface->w, surface->h, tinted, frame_, bytes, std::move(look), pixelSize, wrapPixels};
  return {entry.texture.get(), entry.width, entry.height, tinted};
}

Vec2 TextCache::Measure(const TextDraw& text, int pixelSize, int wrapPixels, int outlinePixels) {
  if (text.text.empty() || pixelSize <= 0) return {};
  ++measurements_;
  ++measurementsThisFrame_;
  // Lines broken only where the text says: the font says how big each renders, and the
  // outline font's glyphs are the outlined text's size. A text ending in a line break (laid
  // out differently) and wrapped text are measured by rendering them.
  if (wrapPixels <= 0 && text.text.back() != '\n' && text.text.find('\r') == std::string::npos) {
    // A missing font or a failed measurement falls through to rendering.
    if (TTF_Font* font = fonts_->Get(text.font, pixelSize, std::max(outlinePixels, 0))) {
      if (const auto size = MeasureLines(font, text.text)) return *size;
    }
  }
  const TextTexture t = Get(text, pixelSize, wrapPixels, outlinePixels);
  return {static_cast<float>(t.width), static_cast<float>(t.height)};
}

std::optional<float> TextCache::FittedSize(const std::string& key) const {
  if (const auto it = fits_.find(key); it != fits_.end()) return it->second;
  return std::nullopt;
}

// A full table is emptied at once; the sizes lost are simply no longer found by FittedSize.
void TextCache::RememberFit(const std::string& key, float size) {
  if (fits_.size() >= kMaxFits) fits_.clear();
  fits_[key] = size;
}

// Goes through all entries and returns the one nearest in pixel size, the first found on a tie, or
// null when none fits.
TextCache::Entry* TextCache::StandIn(const std::string& look, int pixelSize, int wrapPixels) {
  Entry* best = nullptr;
  for (auto& [key, entry] : entries_) {
    if (entry.look != look) continue;
    // Wrapped text must wrap at the same width for its size, or its lines would differ.
    if ((entry.wrapPixels > 0) != (wrapPixels > 0)) continue;
    // Compares wrap widths in units of the text size: 240 at 24 and 300 at 30 are both 10 and
    // match, while 300 at 24 is 12.5 and does not.
    if (wrapPixels > 0 && std::abs(static_cast<double>(entry.wrapPixels) / entry.pixelSize -
                                   static_cast<double>(wrapPixels) / pixelSize) > 0.02) {
      continue;
    }
    if (!best || std::abs(entry.pixelSize - pixelSize) < std::abs(best->pixelSize - pixelSize)) best = &entry;
  }
  return best;
}

// Counts frames in a row, not calls: a second call in the same frame changes nothing, and a missed
// frame starts again at 1. Asked for in frames 10, 11 and 13, a key counts 1, 2, 1.
bool TextCache::Steadied(const std::string& key) {
  Steady& steady = steady_[key];
  if (steady.frames > 0 && steady.lastFrame == frame_) return steady.frames >= kSteadyFrames;
  steady.frames = steady.frames > 0 && steady.lastFrame + 1 == frame_ ? steady.frames + 1 : 1;
  steady.lastFrame = frame_;
  return steady.frames >= kSteadyFrames;
}

void TextCache::EndFrame() {
  renderedPixelsThisFrame_ = 0;
  measurementsThisFrame_ = 0;
  // A count not touched in this frame or the one before is broken anyway, so dropping it loses
  // nothing.
  std::erase_if(steady_, [this](const auto& item) { return item.second.lastFrame + 1 < frame_; });
  std::erase_if(entries_, [this](const auto& item) {
    if (item.second.lastUsed + kKeepFrames >= frame_) return false;
    // The predicate also takes the entry's bytes off the total, which must match the entries left.
    bytes_ -= item.second.bytes;
    return true;
  });
  // What this frame drew stays even if that alone exceeds the budget, so the total can remain
  // above it.
  if (bytes_ > budget_) {
    // Oldest first, never what this frame drew.
    std::vector<decltype(entries_)::iterator> old;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.lastUsed != frame_) old.push_back(it);
    }
    std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (const auto& it : old) {
      if (bytes_ <= budget_) break;
      bytes_ -= it->second.bytes;
      entries_.erase(it);
    }
  }
  // Advanced last, since the tests above compare with the frame just drawn.
  ++frame_;
}

}  // namespace engine
