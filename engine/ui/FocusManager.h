#pragma once
// Keyboard and pad focus within one canvas (each Canvas has one): which of its widgets has
// focus, where focus starts, and how it moves (FocusOrder). UiInput decides which canvas
// takes the keys (the topmost with a widget to focus) and asks its manager.
//
// A focus target is a pressable widget (Button, Toggle) that is active, interactable and
// focusable, and that a pointer could press right now: nothing lies over it (a panel, a
// cover), or, scrolled out of its list's view, over the list. The manager remembers its
// widget while another canvas has the keys, and comes back to it. Focus starts on the first
// shown target under `startAt` in reading order (the song list: its top card), else on the
// canvas's first; when its widget goes (a Buy button that became Play), on the target
// nearest to where it was.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/FocusOrder.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class ScrollView;
class UiPressable;

class FocusManager {
 public:
  struct Target {
    Component* component;
    UiPressable* pressable;
    ScrollView* list;  // the scroll view it is in, or null
    FocusSpot spot;
  };
  using Raycast = std::function<Graphic*(Vec2)>;

  explicit FocusManager(Canvas& canvas) : canvas_(&canvas) {}

  Ref<GameObject> startAt;

  // The canvas's targets now, `raycast` telling what a pointer would hit where.
  [[nodiscard]] std::vector<Target> Targets(const Raycast& raycast) const;

  // The widget with focus (it may no longer be a target), or null.
  [[nodiscard]] Component* Current() const { return current_.Get(); }
  // Keeps the focus if it is among `targets`, else starts it; false when there are none.
  bool Settle(const std::vector<Target>& targets);
  // Moves the focus (settled first); the list it lands in scrolls to show it.
  void Move(const std::vector<Target>& targets, FocusMove move);
  // Puts the focus on `component` when it is among `targets`.
  bool FocusOn(const std::vector<Target>& targets, const Component& component);
  // Scrolls the focused widget's list so that it shows.
  void BringIntoView(const std::vector<Target>& targets) const;
  // Whether the focus still stands without a new look at the targets: its widget focusable
  // and nothing over it, and not an early start waiting for its place (cheap: one raycast).
  [[nodiscard]] bool StillHolds(const Raycast& raycast) const;

 private:
  [[nodiscard]] static int IndexOf(const std::vector<Target>& targets, const Component* component);

  void Take(const Target& target);

  Canvas* canvas_;
  Ref<Component> current_;
  std::optional<CanvasRect> lastRect_;  // where the focused widget was
  bool byDefault_ = false;              // the focus is where it started, not where the player put it
};

}  // namespace engine
