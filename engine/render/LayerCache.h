#pragma once
// The textures of cached layer groups (engine-internal; see LayerGroup): one per layer range,
// the size of the window, remembering the fingerprint of the draws it holds. A group not
// drawn for a while gives its texture back.
#include <cstdint>
#include <map>
#include <tuple>

#include "engine/render/DrawTypes.h"
#include "engine/render/SdlHandles.h"

namespace engine {

class LayerCache {
 public:
  struct Slot {
    TextureHandle texture;
    int width = 0;
    int height = 0;
    bool opaque = false;  // made without an alpha channel
    std::uint64_t signature = 0;
    bool filled = false;
    std::uint64_t lastUsed = 0;
  };

  // What a slot holds of its group: the whole group (or, while it cross-fades, the look fading
  // out), the look fading in, or the two blended.
  enum class Look { Whole, FadingIn, Blended };

  explicit LayerCache(SDL_Renderer* renderer) : renderer_(renderer) {}

  // The slot of the group's `look` with a target texture of `width` x `height` (a new or
  // resized one is empty); null when the renderer cannot draw into textures.
  [[nodiscard]] Slot* SlotFor(const LayerGroup& group, int width, int height, Look look = Look::Whole);
  // Keeps the slot of a look the group may need (one hidden this frame, a cross-fade's), making
  // its texture ahead of time when `mayMake`: at most one a frame, since a window-sized one
  // costs a few milliseconds.
  void Prepare(const LayerGroup& group, int width, int height, Look look, bool mayMake);
  // The slot of the group's `look` if it has a texture of that size; null if not.
  [[nodiscard]] Slot* Existing(const LayerGroup& group, int width, int height, Look look);
  void EndFrame();

  // Frames a group's texture stays without being drawn.
  static constexpr std::uint64_t kKeepFrames = 120;

 private:
  using Key = std::tuple<int, int, int, int>;
  SDL_Renderer* renderer_;
  std::map<Key, Slot> slots_;
  std::uint64_t frame_ = 0;
  bool madeThisFrame_ = false;
  bool unsupportedLogged_ = false;
};

}  // namespace engine
