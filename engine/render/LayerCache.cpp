#include "engine/render/LayerCache.h"

#include "engine/core/Log.h"

namespace engine {

LayerCache::Slot* LayerCache::SlotFor(const LayerGroup& group, int width, int height) {
  if (SDL_RenderTargetSupported(renderer_) != SDL_TRUE) {
    if (!unsupportedLogged_) Log::Warning("Drawing: the renderer cannot draw into textures; backgrounds are drawn every frame");
    unsupportedLogged_ = true;
    return nullptr;
  }
  Slot& slot = slots_[{static_cast<int>(group.space), group.firstLayer, group.lastLayer}];
  slot.lastUsed = frame_;
  if (slot.texture && slot.width == width && slot.height == height) return &slot;
  slot = Slot{};
  slot.texture = CreateTarget(width, height);
  if (!slot.texture) {
    if (!unsupportedLogged_) Log::Warning("Drawing: no texture for a background (", SDL_GetError(), "); drawn every frame");
    unsupportedLogged_ = true;
    return nullptr;
  }
  slot.width = width;
  slot.height = height;
  slot.lastUsed = frame_;
  return &slot;
}

TextureHandle LayerCache::CreateTarget(int width, int height) {
  TextureHandle texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!texture) return texture;
  // A pulse copies the whole background scaled: filtered on a graphics card, but in software
  // a filtered full-screen stretch costs several milliseconds and a plain one a fraction.
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetTextureScaleMode(texture.get(), software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return texture;
}

void LayerCache::BeginRedraw(Slot& slot, bool keep) {
  ++redraws_;
  slot.previousFilled = false;
  if (!keep || !slot.filled) return;
  if (!slot.previous) slot.previous = CreateTarget(slot.width, slot.height);
  if (!slot.previous) return;  // no room for a second picture: the change shows at once
  std::swap(slot.texture, slot.previous);
  slot.previousFilled = true;
}

SDL_Texture* LayerCache::MixTarget(Slot& slot) {
  if (!slot.mixed) slot.mixed = CreateTarget(slot.width, slot.height);
  return slot.mixed.get();
}

void LayerCache::EndFrame() {
  std::erase_if(slots_, [this](const auto& item) { return item.second.lastUsed + kKeepFrames < frame_; });
  ++frame_;
}

}  // namespace engine
