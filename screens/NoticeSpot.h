#pragma once
// Marks where the notices ("Not enough star!!!") show while the screen that holds it is open:
// a band of that screen that covers nothing the player needs at that moment, its rect's width
// the widest a notice may be there. Of the spots on open screens, the one on the canvas drawn
// on top wins (see ScoreEffect).
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

class NoticeSpot : public engine::Component {
 public:
  NoticeSpot() = default;
  NoticeSpot(const NoticeSpot&) = default;

  // The height of the spot's centre on the canvas, reference pixels from the top.
  [[nodiscard]] float CanvasY() const;
  // The widest a notice may be here, reference pixels.
  [[nodiscard]] float Width() const;
  // The sort order of the canvas it is on.
  [[nodiscard]] int SortOrder() const;

  // The spot on the topmost open screen, if any screen open has one.
  [[nodiscard]] static const NoticeSpot* Top(const engine::World& world);
};
