#pragma once
// Textures of the assets' images (engine-internal). An SVG is rasterised at the pixel size it
// is drawn at, a PNG once at its own size and scaled when drawn.
//
// Pictures are rasterised before they are drawn: Prepare hands the pictures a scene can show
// (at the sizes it shows them) to a worker thread, and Upload turns the finished ones into
// textures a few at a time. A draw then never rasterises a prepared picture: at a size not
// prepared (an animation, a resized window) it takes the picture's nearest texture, scaled,
// and a size drawn steadily for a while is rasterised on the worker and used once it is in.
// A picture nobody prepared is rasterised when first drawn, and counted
// (DrawRasterisations), so a scene that misses one can be caught.
//
// Prepared textures stay; others not drawn for a while go, and the oldest go sooner when the
// cache is over its memory budget. A file that cannot be read is logged once and skipped.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PictureWorker.h"
#include "engine/render/SdlHandles.h"

namespace engine {

class SpriteCache {
 public:
  // A picture and the pixel size it is drawn at; a 0 side follows its aspect ratio, both 0
  // mean its own size.
  struct Need {
    std::string file;
    int width = 0;
    int height = 0;
  };

  explicit SpriteCache(SDL_Renderer* renderer, std::size_t byteBudget = std::size_t{128} << 20);

  // The image's own size in pixels; empty when it cannot be loaded.
  [[nodiscard]] std::optional<Vec2> NaturalSize(const std::string& file);
  // A texture to draw `file` at `width` x `height` pixels (null when it cannot be loaded):
  // the one made for that size when there is one, else the picture's nearest.
  [[nodiscard]] SDL_Texture* Get(const std::string& file, int width, int height);

  // The pictures to keep ready from now on (those of an earlier call may go); the missing
  // ones are rasterised on the worker.
  void Prepare(const std::vector<Need>& needs);
  // Rasterisations asked for and not yet turned into textures.
  [[nodiscard]] bool Preparing() const { return !waiting_.empty() || worker_.Outstanding() > 0; }
  // Hands every rasterisation asked for to the worker and blocks until it is done.
  void WaitForWorker();
  // Makes textures of finished rasterisations until about `maxBytes` are uploaded (at least
  // one), then gives the worker more to do. Main thread, before drawing.
  // Returns the bytes uploaded.
  std::size_t Upload(std::size_t maxBytes);

  // Pixels handed to the worker and not yet taken back: what it does ahead is bounded, so
  // the pixels are not held twice over (as results and as textures) for a whole scene.
  static constexpr std::size_t kInFlightBytes = std::size_t{24} << 20;
  // Marks the end of a frame and evicts textures.
  void EndFrame();

  [[nodiscard]] std::size_t TextureCount() const { return textures_.size(); }
  [[nodiscard]] std::size_t Bytes() const { return bytes_; }
  // For the software renderer, which blends on the CPU: small pictures keep their pixels, so
  // that TintedCopy can make tinted copies of them, and opaque ones are never run-length
  // encoded (encoding a big picture at its first draw, and decoding it again at its first
  // fade, would stall those frames).
  void SetSoftwareRenderer(bool software) { software_ = software; }
  // A copy of `texture` (one of this cache's) with `tint` multiplied in, drawn untinted: the
  // software renderer blends a plain copy several times faster than it tints. Each tint gets
  // a copy of its own, except on a picture drawn in many changing tints (fading particles):
  // once it has kExactTints copies, a tint not drawn in the frame before is rounded to 16
  // levels per channel, so that copies are shared. Null when the picture kept no pixels (too big, or not asked for).
  [[nodiscard]] SDL_Texture* TintedCopy(SDL_Texture* texture, SDL_Color tint);
  // Tinted copies made so far.
  [[nodiscard]] std::int64_t TintedCopiesMade() const { return tintedMade_; }
  // The kept pixels and the tinted copies, which have a budget of their own (the pixels at
  // most half of it).
  [[nodiscard]] std::size_t TintBytes() const { return tintBytes_; }
  static constexpr std::size_t kTintBudget = std::size_t{32} << 20;
  static constexpr std::size_t kTintablePixelBytes = std::size_t{96} << 10;
  static constexpr int kTintLevels = 15;
  // Copies of exact tints a picture has before its changing tints are rounded.
  static constexpr std::size_t kExactTints = 8;
  static constexpr std::uint64_t kTintKeepFrames = 1200;
  // Copies made in one frame at most: the others are drawn tinted by the renderer meanwhile.
  static constexpr int kCopiesPerFrame = 24;
  // Copies destroyed in one frame at most.
  static constexpr std::size_t kTintDropsPerFrame = 16;
  static constexpr std::size_t kTintsPerPicture = 128;

  // Whether a texture of this cache has no transparent pixel (it may be copied unblended).
  [[nodiscard]] bool IsOpaque(const SDL_Texture* texture) const { return opaque_.contains(texture); }
  // With the software renderer, a big picture's parts to draw apart (see PictureSpans), its
  // solid ones with a texture of their own without alpha (null where it could not be made).
  struct Parts {
    std::vector<PictureSpan> spans;
    std::vector<TextureHandle> solids;  // one per span; null for the blended ones
  };
  // Null when the picture is drawn whole.
  [[nodiscard]] const Parts* PartsOf(const SDL_Texture* texture) const {
    const auto it = parts_.find(texture);
    return it == parts_.end() ? nullptr : &it->second;
  }
  // With the software renderer, a big picture that is a fade of one colour (see RowShadeOf);
  // null for any other.
  [[nodiscard]] const RowShade* RowShadeFor(const SDL_Texture* texture) const {
    const auto it = rowShades_.find(texture);
    return it == rowShades_.end() ? nullptr : &it->second;
  }
  // Every picture rasterised so far, on the worker or not.
  [[nodiscard]] std::int64_t Rasterisations() const { return rasterisations_; }
  // Pictures rasterised on the main thread because nothing had prepared them.
  [[nodiscard]] std::int64_t DrawRasterisations() const { return drawRasterisations_; }
  // Draws that had to wait for the worker (a picture drawn while still being prepared).
  [[nodiscard]] std::int64_t WaitedDraws() const { return waitedDraws_; }
  // Draws served by a texture of another size, scaled.
  [[nodiscard]] std::int64_t StandInDraws() const { return standInDraws_; }

  // Frames a stand-in size is drawn in a row before it gets a texture of its own.
  static constexpr int kSteadyFrames = 12;
  // Frames an unprepared texture stays without being drawn.
  static constexpr std::uint64_t kKeepFrames = 600;

 private:
  using Key = std::tuple<std::string, int, int>;
  struct Tinted {
    TextureHandle texture;
    std::uint64_t lastUsed = 0;
  };
  struct Entry {
    TextureHandle texture;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
    bool prepared = false;
    SurfaceHandle pixels;  // kept for tinted copies; they and the copies count in tintBytes_
    std::unordered_map<std::uint64_t, Tinted> tinted;  // by exact or rounded tint
    // The exact tints asked for this frame and the one before.
    std::uint64_t tintFrame = 0;
    std::vector<std::uint32_t> tintsNow;
    std::vector<std::uint32_t> tintsBefore;
  };
  struct Steady {
    std::uint64_t lastFrame = 0;
    int frames = 0;
  };

  [[nodiscard]] Key KeyFor(const std::string& file, int width, int height) const;
  [[nodiscard]] static Key MadeKey(const Key& asked, const SDL_Surface& surface);
  void Request(const Key& key, bool prepared);
  // Posts waiting rasterisations while the worker holds less than kInFlightBytes; `file`
  // (when given) goes at once.
  void Pump(const std::string* file = nullptr);
  [[nodiscard]] std::size_t EstimatedBytes(const Key& key) const;
  // Uploads every finished rasterisation of `file`, waiting for the worker when it is
  // still busy with one.
  void Settle(const std::string& file);
  void Insert(PictureWorker::Result result);
  SDL_Texture* Nearest(const std::string& file, int width, int height);
  SDL_Texture* RasteriseNow(const Key& key);
  SDL_Texture* MakeTexture(const Key& key, SurfaceHandle surface, bool prepared, bool opaque,
                           std::vector<PictureSpan> spans = {}, std::optional<RowShade> rowShade = std::nullopt);
  void NoteSteady(const Key& key);
  // Drops the picture's copy drawn longest ago.
  void DropOldestTint(Entry& entry);
  // At the end of a frame, drops a few copies: the least recently drawn when the budget is
  // nearly full, else those not drawn for kTintKeepFrames.
  void TrimTints();
  void Failed(const std::string& file, const std::string& reason);

  SDL_Renderer* renderer_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 0;
  std::map<Key, Entry> textures_;
  std::map<std::string, Vec2> naturalSizes_;
  std::set<std::string> failed_;
  std::set<std::string> unpreparedLogged_;
  std::set<Key> requested_;  // waiting to be posted, or on the worker
  std::deque<Key> waiting_;
  std::map<Key, std::size_t> inFlight_;
  std::size_t inFlightBytes_ = 0;
  std::set<Key> preparedKeys_;
  std::map<Key, Steady> steady_;
  std::set<const SDL_Texture*> opaque_;
  std::unordered_map<const SDL_Texture*, Parts> parts_;
  std::unordered_map<const SDL_Texture*, RowShade> rowShades_;
  bool software_ = false;
  std::unordered_map<const SDL_Texture*, Entry*> withPixels_;
  std::int64_t tintedMade_ = 0;
  int copiesThisFrame_ = 0;
  std::size_t tintBytes_ = 0;
  std::size_t keptPixelBytes_ = 0;  // the part of tintBytes_ that is kept pixels
  std::int64_t rasterisations_ = 0;
  std::int64_t drawRasterisations_ = 0;
  std::int64_t waitedDraws_ = 0;
  std::int64_t standInDraws_ = 0;
  PictureWorker worker_;  // last: it stops before the maps it never touches go
};

}  // namespace engine
