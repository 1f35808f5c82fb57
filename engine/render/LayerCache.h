#pragma once
// The textures of cached layer groups (engine-internal; see LayerGroup): one per layer range,
// the size of the window, remembering the fingerprint of the draws it holds. A group not
// drawn for a while gives its texture back.
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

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
  // With the software renderer, keeps opaque textures of `width` x `height` ready for the
  // looks of the next scene's background (kSpares), one made per call in a frame that made
  // no other: a window-sized texture's fresh memory costs milliseconds of page faults, better
  // spent while no group is drawn (a splash, a loading screen) than in the scene's first frames.
  void KeepSpares(int width, int height);
  static constexpr std::size_t kSpares = 3;  // a background's whole, fading-in and blended looks
  // The slot of the group's `look` if it has a texture of that size; null if not.
  [[nodiscard]] Slot* Existing(const LayerGroup& group, int width, int height, Look look);
  void EndFrame();
  [[nodiscard]] std::int64_t TexturesMade() const { return made_; }

  // Frames a group's texture stays without being drawn.
  static constexpr std::uint64_t kKeepFrames = 120;

 private:
  using Key = std::tuple<int, int, int, int>;
  SDL_Renderer* renderer_;
  std::map<Key, Slot> slots_;
  std::uint64_t frame_ = 0;
  bool madeThisFrame_ = false;
  std::int64_t made_ = 0;
  std::vector<TextureHandle> spares_;
  int spareWidth_ = 0;
  int spareHeight_ = 0;
  bool unsupportedLogged_ = false;
};

}  // namespace engine
