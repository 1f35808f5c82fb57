#pragma once
// What a UI component is to the tree walk (UiTree), told by one virtual call, so walking a
// screen costs one type check per component instead of one per component per question.
namespace engine {

enum class UiRole { Rect, Graphic, Scroll, Grid, Canvas };

class UiPart {
 public:
  virtual ~UiPart() = default;
  [[nodiscard]] virtual UiRole Role() const = 0;
};

}  // namespace engine
