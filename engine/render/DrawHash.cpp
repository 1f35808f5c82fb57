/*
 * Folds a camera view or a list of draw commands into one 64-bit value, so that a cached layer can
 * be recognised as unchanged. Each value passes through a typed Add down to Bytes, and the order
 * of the calls is part of the result. The seed lets an earlier hash flow into the next one.
 */
#include "engine/render/DrawHash.h"

#include <cstring>
#include <string>

#include "engine/render/SdlColor.h"

namespace engine {
namespace {

// FNV-1a over the values' bytes.
class Hasher {
 public:
  explicit Hasher(std::uint64_t seed) : hash_(kOffset ^ seed) {}
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Unsigned overflow wraps by definition; multiplying after each xor makes the order of the
    // bytes count.
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * kPrime;
  }
  // Works on the bit pattern, so 0.0f and -0.0f hash differently although they compare equal.
  void Add(float v) { Bytes(&v, sizeof v); }
  void Add(int v) { Bytes(&v, sizeof v); }
  void Add(bool v) { Add(v ? 1 : 0); }
  void Add(Vec2 v) {
    Add(v.x);
    Add(v.y);
  }
  // A colour as it is drawn, in bytes: a change too small to show (the last frames of a slow
  // colour tween) leaves a cached layer as it is.
  void Add(Color c) {
    const SDL_Color b = ToSdl(c);
    // Opaque red (255, 0, 0, 255) packs to 0xFF0000FF.
    Add(static_cast<int>(std::uint32_t{b.r} << 24 | std::uint32_t{b.g} << 16 | std::uint32_t{b.b} << 8 | b.a));
  }
  void Add(const std::string& s) {
    // The length goes first so that "ab", "c" and "a", "bc" do not feed in the same bytes.
    Add(static_cast<int>(s.size()));
    Bytes(s.data(), s.size());
  }
  // A field left out of these overloads can change without changing the hash, so new fields belong
  // here too.
  void Add(const RectDraw& r) {
    Add(r.center);
    Add(r.size);
    Add(r.color);
    Add(r.rotation);
    Add(r.cornerRadius);
  }
  void Add(const CircleDraw& c) {
    Add(c.center);
    Add(c.radius);
    Add(c.color);
  }
  void Add(const LineDraw& l) {
    Add(l.from);
    Add(l.to);
    Add(l.thickness);
    Add(l.color);
  }
  void Add(const PolygonDraw& p) {
    Add(static_cast<int>(p.points.size()));
    for (const Vec2& point : p.points) Add(point);
    Add(p.color);
  }
  void Add(const SpriteDraw& s) {
    Add(s.file);
    Add(s.center);
    Add(s.size);
    Add(s.rotation);
    Add(s.tint);
    Add(s.flipX);
    Add(s.flipY);
    Add(s.approximateSize);
  }
  void Add(const TextDraw& t) {
    Add(t.text);
    Add(t.position);
    Add(t.size);
    Add(t.color);
    Add(static_cast<int>(t.align));
    Add(static_cast<int>(t.anchor));
    Add(t.wrapWidth);
    Add(t.outline);
    Add(t.outlineColor);
    Add(t.font);
  }
  [[nodiscard]] std::uint64_t Value() const { return hash_; }

 private:
  static constexpr std::uint64_t kOffset = 14695981039346656037ull;
  static constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t hash_;
};

}  // namespace

std::uint64_t HashView(const Camera& camera, const Letterbox& window, std::uint64_t seed) {
  Hasher hasher(seed);
  hasher.Add(camera.Position());
  hasher.Add(camera.OrthographicSize());
  hasher.Add(window.WindowWidth());
  hasher.Add(window.WindowHeight());
  return hasher.Value();
}

std::uint64_t HashDraws(std::span<const DrawCommand* const> commands, std::uint64_t seed) {
  Hasher hasher(seed);
  for (const DrawCommand* command : commands) {
    hasher.Add(static_cast<int>(command->layer.space));
    hasher.Add(command->layer.clip.x);
    hasher.Add(command->layer.clip.y);
    hasher.Add(command->layer.clip.width);
    hasher.Add(command->layer.clip.height);
    // The index keeps shapes of different types apart when their fields have the same bytes.
    hasher.Add(static_cast<int>(command->shape.index()));
    std::visit([&](const auto& shape) { hasher.Add(shape); }, command->shape);
  }
  return hasher.Value();
}

}  // namespace engine
