#include "engine/render/LayerCache.h"

#include "engine/core/Log.h"

namespace engine {

LayerCache::Slot* LayerCache::SlotFor(const LayerGroup& group, int width, int height, Look look) {
  if (SDL_RenderTargetSupported(renderer_) != SDL_TRUE) {
    if (!unsupportedLogged_) Log::Warning("Drawing: the renderer cannot draw into textures; backgrounds are drawn every frame");
    unsupportedLogged_ = true;
    return nullptr;
  }
  Slot& slot = slots_[{static_cast<int>(group.space), group.firstLayer, group.lastLayer, static_cast<int>(look)}];
  slot.lastUsed = frame_;
  if (slot.texture && slot.width == width && slot.height == height && slot.opaque == group.opaque) return &slot;
  slot = Slot{};
  // A texture of the same kind that no group drew in the last frame is taken over (a scene's
  // background following another's): making a window-sized one costs a few milliseconds.
  for (auto it = slots_.begin(); it != slots_.end(); ++it) {
    Slot& idle = it->second;
    if (&idle == &slot || !idle.texture || idle.lastUsed + 1 >= frame_ || idle.width != width || idle.height != height ||
        idle.opaque != group.opaque) {
      continue;
    }
    slot.texture = std::move(idle.texture);
    slots_.erase(it);
    break;
  }
  if (!slot.texture && group.opaque && !spares_.empty() && spareWidth_ == width && spareHeight_ == height) {
    slot.texture = std::move(spares_.back());
    spares_.pop_back();
  }
  // An opaque group keeps no alpha, as the frame it is copied onto.
  if (!slot.texture) {
    madeThisFrame_ = true;
    ++made_;
    slot.texture.reset(SDL_CreateTexture(renderer_, group.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, width, height));
  }
  if (!slot.texture) {
    if (!unsupportedLogged_) Log::Warning("Drawing: no texture for a background (", SDL_GetError(), "); drawn every frame");
    unsupportedLogged_ = true;
    return nullptr;
  }
  slot.width = width;
  slot.height = height;
  slot.opaque = group.opaque;
  slot.lastUsed = frame_;
  // A pulse copies the whole background scaled: filtered on a graphics card, but in software
  // a filtered full-screen stretch costs several milliseconds and a plain one a fraction.
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetTextureScaleMode(slot.texture.get(), software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return &slot;
}

LayerCache::Slot* LayerCache::Existing(const LayerGroup& group, int width, int height, Look look) {
  const auto it = slots_.find({static_cast<int>(group.space), group.firstLayer, group.lastLayer, static_cast<int>(look)});
  if (it == slots_.end()) return nullptr;
  Slot& slot = it->second;
  return slot.texture && slot.width == width && slot.height == height && slot.opaque == group.opaque ? &slot : nullptr;
}

void LayerCache::Prepare(const LayerGroup& group, int width, int height, Look look, bool mayMake) {
  if (Slot* slot = Existing(group, width, height, look)) {
    slot->lastUsed = frame_;
    return;
  }
  if (mayMake && !madeThisFrame_) (void)SlotFor(group, width, height, look);
}

void LayerCache::KeepSpares(int width, int height) {
  if (spareWidth_ != width || spareHeight_ != height) spares_.clear();
  spareWidth_ = width;
  spareHeight_ = height;
  SDL_RendererInfo info{};
  if (spares_.size() >= kSpares || madeThisFrame_ || width <= 0 || height <= 0 || SDL_GetRendererInfo(renderer_, &info) != 0 ||
      (info.flags & SDL_RENDERER_SOFTWARE) == 0 || SDL_RenderTargetSupported(renderer_) != SDL_TRUE) {
    return;
  }
  madeThisFrame_ = true;
  TextureHandle spare(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height));
  if (spare) spares_.push_back(std::move(spare));
}

void LayerCache::EndFrame() {
  madeThisFrame_ = false;
  std::erase_if(slots_, [this](const auto& item) { return item.second.lastUsed + kKeepFrames < frame_; });
  ++frame_;
}

}  // namespace engine
