#pragma once
// The draws of one frame, kept until the window renders them in layer order.
#include <cstdint>
#include <variant>
#include <vector>

#include "engine/render/DrawTypes.h"

namespace engine {

using DrawShape = std::variant<RectDraw, CircleDraw, LineDraw, PolygonDraw, SpriteDraw, TextDraw>;

struct DrawCommand {
  DrawLayer layer;
  std::uint64_t sequence = 0;  // submission order, the last tie-breaker
  DrawShape shape;
};

class DrawList {
 public:
  void Add(DrawLayer layer, DrawShape shape);
  // The commands by layer, then order, then submission.
  [[nodiscard]] std::vector<const DrawCommand*> Sorted() const;
  [[nodiscard]] const std::vector<DrawCommand>& Commands() const { return commands_; }
  [[nodiscard]] bool Empty() const { return commands_.empty(); }
  void Clear() {
    commands_.clear();
    groups_.clear();
  }

  // This frame's cached layer groups (one per layer range; a later one for the same range
  // replaces it).
  void AddGroup(const LayerGroup& group);
  [[nodiscard]] const std::vector<LayerGroup>& Groups() const { return groups_; }
  // The group holding `layer`, if any.
  [[nodiscard]] const LayerGroup* GroupOf(const DrawLayer& layer) const;

 private:
  std::vector<DrawCommand> commands_;
  std::vector<LayerGroup> groups_;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace engine
