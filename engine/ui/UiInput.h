#pragma once
// The UI's share of input, one per App (made by the first Canvas, or by UiInput::Of).
//
// Pointer: a handler above the play area (kPointerPriority). A press that lands on a raycast
// target of any canvas (topmost canvas first, the last-drawn widget first) is consumed, and
// so are that pointer's moves and release, so the court never sees it. The nearest
// pressable (Button...) above the widget hit shows its pressed look while the pointer stays
// over it and is clicked when the pointer is released over it. A move of more than
// kDragThreshold reference pixels inside a scroll view turns into a scroll: the press is
// cancelled and the scroll view follows the pointer. Presses that hit no widget pass on.
//
// Wheel: goes to the scroll view under the pointer.
//
// Escape: the back handlers, newest first; the first that returns true consumes the key (a
// panel closes itself, a run pauses). A handler is removed by its id.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/scene/Ref.h"

namespace engine {

class Canvas;
class Component;
class Graphic;
class ScrollView;
class UiPressable;

class UiInput : public Subsystem {
 public:
  static constexpr int kPointerPriority = 1000;
  static constexpr int kKeyPriority = 1000;
  static constexpr float kDragThreshold = 10;

  explicit UiInput(App& app);
  ~UiInput() override;
  UiInput(const UiInput&) = delete;
  UiInput& operator=(const UiInput&) = delete;

  // The App's UI input, made on first use.
  static UiInput& Of(App& app);

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

  // Returns an id for RemoveBackHandler.
  int AddBackHandler(std::function<bool()> handler);
  void RemoveBackHandler(int id);

  // The topmost raycast target at `point` over every canvas, or nullptr.
  [[nodiscard]] Graphic* Raycast(Vec2 point);

  bool HandlePointer(const PointerEvent& event);
  bool HandleWheel(const WheelEvent& event);
  bool HandleKey(const KeyEvent& event);

 private:
  struct Press {
    Ref<Component> pressable;  // the UiPressable, as a component
    Ref<Component> scroll;     // the ScrollView the press started in
    Vec2 start{};
    bool dragging = false;
  };
  struct BackHandler {
    int id;
    std::function<bool()> run;
  };

  [[nodiscard]] std::vector<Canvas*> CanvasesTopFirst() const;
  static UiPressable* PressableOf(const Ref<Component>& ref);
  static Component* NearestPressable(Graphic* hit);
  static ScrollView* NearestScroll(Graphic* hit);

  App& app_;
  std::vector<Ref<Canvas>> canvases_;
  std::map<int, Press> presses_;
  std::vector<BackHandler> backHandlers_;
  int nextBackId_ = 1;
  std::vector<int> handlerIds_;
};

}  // namespace engine
