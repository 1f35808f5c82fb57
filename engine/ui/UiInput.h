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
// Escape and a pad's B: the back handlers, newest first; the first that returns true
// consumes the press (a panel closes itself, a run pauses). A handler is removed by its id.
//
// Keys and pads without a pointer: the topmost canvas with a widget to focus (FocusManager)
// has the keys. The arrows, the d-pad (repeating while held) and Tab (Shift+Tab back) move
// its focus (FocusOrder) and Enter, Space or a pad's A press the focused widget, and the
// canvas draws a ring around it. The ring shows from the first key or pad press the UI
// handles until the pointer presses again; the first arrow, Enter or A only shows it, and
// Space with no ring shown is left to the game. With no widget to focus (a run on the
// court) none of these keys is taken, so they reach the game; neither are the repeats of
// a key the UI did not take when it went down.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/scene/Ref.h"
#include "engine/ui/FocusManager.h"
#include "engine/ui/FocusRing.h"

namespace engine {

class Canvas;
class Component;
class Graphic;
class Painter;
class ScrollView;
class UiPressable;

class UiInput : public Subsystem {
 public:
  static constexpr int kPointerPriority = 1000;
  static constexpr int kKeyPriority = 1000;
  static constexpr float kDragThreshold = 10;
  static constexpr double kRepeatDelay = 0.4;  // a held d-pad moves again after this, in seconds
  static constexpr double kRepeatEvery = 0.1;

  // The game's look of the focus ring.
  FocusRingStyle ringStyle;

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
  bool HandlePadButton(const PadButtonEvent& event);

  // Whether the focus ring shows (keys or a pad were used since the pointer last pressed).
  [[nodiscard]] bool FocusShown() const { return ringShown_; }
  // The canvas that has the keys and its focused widget, as of the last frame; null if none.
  [[nodiscard]] Canvas* KeysCanvas() const { return keysCanvas_.Get(); }
  [[nodiscard]] Component* Focused() const;
  // Draws the ring when `canvas` has the keys and the ring shows (Canvas::Draw calls it).
  void DrawFocusRing(Canvas& canvas, Painter& painter);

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

  struct Scope {
    Canvas* canvas = nullptr;
    std::vector<FocusManager::Target> targets;
  };
  struct HeldMove {
    PadButton button;
    FocusMove move;
    double next;  // unscaled time of the next repeat
  };

  [[nodiscard]] std::vector<Canvas*> CanvasesTopFirst() const;
  [[nodiscard]] Scope FindScope();
  bool Navigate(FocusMove move);
  bool PressFocused();
  bool Back();
  void Upkeep();
  static UiPressable* PressableOf(const Ref<Component>& ref);
  static Component* NearestPressable(Graphic* hit);
  static ScrollView* NearestScroll(Graphic* hit);

  App& app_;
  std::vector<Ref<Canvas>> canvases_;
  std::map<int, Press> presses_;
  std::vector<BackHandler> backHandlers_;
  int nextBackId_ = 1;
  std::vector<int> handlerIds_;
  int upkeepHook_ = 0;
  bool ringShown_ = false;
  Ref<Canvas> keysCanvas_;
  std::vector<Canvas*> lastCanvases_;  // the canvases shown when the focus was last placed
  std::set<Key> keysTaken_;  // arrows and Tab the UI took when they went down
  std::optional<HeldMove> padMove_;
};

}  // namespace engine
