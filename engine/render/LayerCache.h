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
    std::uint64_t signature = 0;
    bool filled = false;
    std::uint64_t lastUsed = 0;
    // The picture before the last change of the draws, kept while a change fades in.
    TextureHandle previous;
    bool previousFilled = false;
    // The two mixed at window size while a fading layer is drawn scaled (the pulse), so the
    // costly scaled copy is made once, not twice.
    TextureHandle mixed;
  };

  explicit LayerCache(SDL_Renderer* renderer) : renderer_(renderer) {}

  // The group's slot with a target texture of `width` x `height` (a new or resized one is
  // empty); null when the renderer cannot draw into textures.
  [[nodiscard]] Slot* SlotFor(const LayerGroup& group, int width, int height);
  void EndFrame();
  // Before the group's draws are drawn into its texture again: the current picture becomes
  // the previous one when `keep` (a change fading in), else the previous one is dropped.
  void BeginRedraw(Slot& slot, bool keep);
  // The slot's texture for mixing its two pictures; null when there is none.
  [[nodiscard]] SDL_Texture* MixTarget(Slot& slot);
  // Times a group's draws were drawn into its texture.
  [[nodiscard]] std::int64_t Redraws() const { return redraws_; }

  // Frames a group's texture stays without being drawn.
  static constexpr std::uint64_t kKeepFrames = 120;

 private:
  [[nodiscard]] TextureHandle CreateTarget(int width, int height);

  using Key = std::tuple<int, int, int>;
  SDL_Renderer* renderer_;
  std::map<Key, Slot> slots_;
  std::uint64_t frame_ = 0;
  bool unsupportedLogged_ = false;
  std::int64_t redraws_ = 0;
};

}  // namespace engine
