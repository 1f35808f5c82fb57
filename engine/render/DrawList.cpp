/*
 * Collects a frame's draws in submission order and sorts pointers to them on request, so no text
 * or point list is copied for sorting.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <tuple>

namespace engine {

void DrawList::Add(DrawLayer layer, DrawShape shape) {
  commands_.push_back({layer, nextSequence_++, std::move(shape)});
}

void DrawList::AddGroup(const LayerGroup& group) {
  for (LayerGroup& existing : groups_) {
    if (existing.space == group.space && existing.firstLayer == group.firstLayer && existing.lastLayer == group.lastLayer) {
      existing = group;
      return;
    }
  }
  groups_.push_back(group);
}

const LayerGroup* DrawList::GroupOf(const DrawLayer& layer) const {
  for (const LayerGroup& group : groups_) {
    if (group.Holds(layer)) return &group;
  }
  return nullptr;
}

// The pointers lead into commands_, so they hold only until the next Add or Clear. std::sort is
// not stable; the sequence number is what keeps draws of equal layer and order as submitted.
std::vector<const DrawCommand*> DrawList::Sorted() const {
  std::vector<const DrawCommand*> sorted;
  sorted.reserve(commands_.size());
  for (const DrawCommand& command : commands_) sorted.push_back(&command);
  std::sort(sorted.begin(), sorted.end(), [](const DrawCommand* a, const DrawCommand* b) {
    return std::tie(a->layer.layer, a->layer.order, a->sequence) < std::tie(b->layer.layer, b->layer.order, b->sequence);
  });
  return sorted;
}

}  // namespace engine
