/*
 * Turns pointer, wheel, key and pad events into presses, scrolls, back steps and focus moves on
 * the registered canvases. Each handler returns true to consume its event. A pointer press is
 * stored by pointer id on Down, and the later Move, Up or Cancel events act on that entry. Keys
 * and pads work through the FocusManager of the topmost canvas that has targets; ringShown_ and
 * keysCanvas_ remember whether and where the focus is visible, and Upkeep refreshes them after
 * each update.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiPressable.h"
#include "engine/ui/UiTree.h"

namespace engine {

UiInput::UiInput(App& app) : app_(app) {
  Input& input = app_.GetInput();
  handlerIds_.push_back(input.AddPointerHandler(kPointerPriority, [this](const PointerEvent& e) { return HandlePointer(e); }));
  handlerIds_.push_back(input.AddWheelHandler(kPointerPriority, [this](const WheelEvent& e) { return HandleWheel(e); }));
  handlerIds_.push_back(input.AddKeyHandler(kKeyPriority, [this](const KeyEvent& e) { return HandleKey(e); }));
  handlerIds_.push_back(
      input.AddPadButtonHandler(kKeyPriority, [this](const PadButtonEvent& e) { return HandlePadButton(e); }));
  upkeepHook_ = app_.AddHook(FramePhase::AfterUpdate, [this] { Upkeep(); });
}

UiInput::~UiInput() {
  // The handlers and the hook capture `this`, so they have to go before the object does.
  for (const int id : handlerIds_) app_.GetInput().RemoveHandler(id);
  app_.RemoveHook(upkeepHook_);
}

UiInput& UiInput::Of(App& app) {
  if (auto* input = app.GetSubsystem<UiInput>()) return *input;
  return app.AddSubsystem<UiInput>(app);
}

void UiInput::Register(Canvas& canvas) {
  // Registering again moves the canvas to the end of the list, which puts it on top among equals,
  // and also drops references to canvases that are gone.
  Unregister(canvas);
  canvases_.emplace_back(&canvas);
}

void UiInput::Unregister(Canvas& canvas) {
  std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

int UiInput::AddBackHandler(std::function<bool()> handler) {
  const int id = nextBackId_++;
  backHandlers_.push_back({id, std::move(handler)});
  return id;
}

void UiInput::RemoveBackHandler(int id) {
  std::erase_if(backHandlers_, [id](const BackHandler& h) { return h.id == id; });
}

std::vector<Canvas*> UiInput::CanvasesTopFirst() const {
  std::vector<Canvas*> list;
  for (const auto& ref : canvases_) {
    if (Canvas* canvas = ref.Get(); canvas && canvas->IsActiveAndEnabled()) list.push_back(canvas);
  }
  // Highest layer and order first; among equals the one registered last (drawn last) first.
  std::reverse(list.begin(), list.end());
  // The sort has to be stable to keep the reversed order among equals: A, B, C registered on the
  // same layer and order come out as C, B, A.
  std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
    return a->layer != b->layer ? a->layer > b->layer : a->sortOrder > b->sortOrder;
  });
  return list;
}

Graphic* UiInput::Raycast(Vec2 point) {
  for (Canvas* canvas : CanvasesTopFirst()) {
    if (Graphic* hit = canvas->Raycast(point)) return hit;
  }
  return nullptr;
}

// Walks from the hit widget up through its parents, so a press on a button's label finds the
// button. Disabled pressables are passed over. The canvas object itself is still checked before
// the walk ends there. Comparing this result with the stored pressable is how HandlePointer tells
// whether the pointer is still over the widget.
Component* UiInput::NearestPressable(Graphic* hit) {
  for (GameObject* o = hit ? &hit->GetGameObject() : nullptr; o; o = o->Parent()) {
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
      Component& c = o->ComponentAt(i);
      if (dynamic_cast<UiPressable*>(&c) && c.IsActiveAndEnabled()) return &c;
    }
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

ScrollView* UiInput::NearestScroll(Graphic* hit) {
  for (GameObject* o = hit ? &hit->GetGameObject() : nullptr; o; o = o->Parent()) {
    if (auto* scroll = o->GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled()) return scroll;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

UiPressable* UiInput::PressableOf(const Ref<Component>& ref) { return dynamic_cast<UiPressable*>(ref.Get()); }

bool UiInput::HandlePointer(const PointerEvent& event) {
  if (event.phase == PointerPhase::Down) {
    ringShown_ = false;
    padMove_.reset();
    // A press whose release never came ends here, without a click.
    if (const auto stale = presses_.find(event.pointerId); stale != presses_.end()) {
      // The references may have emptied since the press began, so both are looked up again and
      // checked.
      if (UiPressable* old = PressableOf(stale->second.pressable)) old->SetPressed(false);
      if (auto* oldScroll = dynamic_cast<ScrollView*>(stale->second.scroll.Get()); oldScroll && stale->second.dragging) {
        oldScroll->EndDrag();
      }
      presses_.erase(stale);
    }
    Graphic* hit = Raycast(event.position);
    // No entry is stored here, so this pointer's moves and release pass on as well.
    if (!hit) return false;
    Press press{.pressable = NearestPressable(hit), .scroll = NearestScroll(hit), .start = event.position};
    if (UiPressable* p = PressableOf(press.pressable)) {
      // A widget that is not interactable still swallows the press but cannot be clicked; the
      // scroll view around it can still be dragged.
      if (p->IsInteractable()) p->SetPressed(true); else press.pressable = nullptr;
    }
    presses_[event.pointerId] = press;
    return true;
  }

  const auto it = presses_.find(event.pointerId);
  if (it == presses_.end()) return false;  // not ours: the press went to the play area
  Press& press = it->second;
  auto* scroll = dynamic_cast<ScrollView*>(press.scroll.Get());
  UiPressable* pressable = PressableOf(press.pressable);

  if (event.phase == PointerPhase::Move) {
    // The distance must exceed the threshold: a move of (6, 8) has length 10 and stays a press,
    // while (8, 8), about 11.3, starts a scroll. Without a scroll view the press never becomes a
    // drag.
    if (!press.dragging && scroll && (event.position - press.start).Length() > kDragThreshold) {
      press.dragging = true;
      if (pressable) pressable->SetPressed(false);
      press.pressable = nullptr;
      // The drag begins at the press point, not here, so the distance covered before the threshold
      // counts too.
      scroll->BeginDrag(press.start);
    }
    if (press.dragging) {
      if (scroll) scroll->Drag(event.position);
    } else if (pressable) {
      // The pressed look goes when the pointer slides off the widget and returns when it slides
      // back on.
      pressable->SetPressed(NearestPressable(Raycast(event.position)) == press.pressable.Get());
    }
    return true;
  }

  // Up or Cancel ends the press.
  const Press ended = press;
  // `press` refers into the map and ends with this erase, so the code below uses the copy. The
  // entry is gone before Click runs.
  presses_.erase(it);
  if (ended.dragging) {
    if (scroll) scroll->EndDrag();
    return true;
  }
  if (pressable) {
    pressable->SetPressed(false);
    const bool over = NearestPressable(Raycast(event.position)) == ended.pressable.Get();
    // Interactability is asked again because it may have changed while the pointer was held.
    // Cancel gets this far too but never clicks.
    if (event.phase == PointerPhase::Up && over && pressable->IsInteractable()) pressable->Click();
  }
  return true;
}

bool UiInput::HandleWheel(const WheelEvent& event) {
  Graphic* hit = Raycast(event.position);
  if (!hit) return false;
  // Over a widget with no scroll view around it the wheel does nothing, yet the event is still
  // consumed.
  if (ScrollView* scroll = NearestScroll(hit)) scroll->Scroll(event.delta);
  return true;
}

bool UiInput::Back() {
  ringShown_ = true;
  const auto handlers = backHandlers_;  // a handler may add or remove handlers
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    if (it->run && it->run()) return true;
  }
  return false;
}

UiInput::Scope UiInput::FindScope() {
  const auto raycast = [this](Vec2 point) { return Raycast(point); };
  for (Canvas* canvas : CanvasesTopFirst()) {
    std::vector<FocusManager::Target> targets = canvas->Focus().Targets(raycast);
    // A canvas without targets is passed over, so one that only shows text leaves the keys to the
    // canvas below it.
    if (!targets.empty()) return {canvas, std::move(targets)};
  }
  return {};
}

bool UiInput::Navigate(FocusMove move) {
  Scope scope = FindScope();
  if (!scope.canvas) return false;
  FocusManager& focus = scope.canvas->Focus();
  // The focus moves only if the ring was already visible on this same canvas. When another canvas
  // has taken over the keys, the first press just shows the focus there.
  if (ringShown_ && keysCanvas_.Get() == scope.canvas) {
    focus.Move(scope.targets, move);
  } else {
    focus.Settle(scope.targets);  // the first press shows where the focus is
  }
  ringShown_ = true;
  keysCanvas_ = scope.canvas;
  return true;
}

bool UiInput::PressFocused() {
  Scope scope = FindScope();
  if (!scope.canvas) return false;
  FocusManager& focus = scope.canvas->Focus();
  // Remembered before Settle, which may place the focus elsewhere. The press counts only if the
  // focus stayed put, so a widget the ring was not showing is never clicked.
  Component* before = focus.Current();
  focus.Settle(scope.targets);
  const bool press = ringShown_ && keysCanvas_.Get() == scope.canvas && focus.Current() == before;
  ringShown_ = true;
  keysCanvas_ = scope.canvas;
  if (!press) return true;  // shown first, pressed the next time
  for (const FocusManager::Target& target : scope.targets) {
    if (target.component == focus.Current() && target.pressable->IsInteractable()) target.pressable->Click();
  }
  return true;
}

bool UiInput::HandleKey(const KeyEvent& event) {
  if (!event.down) {
    // Forgets the key, so its next press is judged afresh. Releases are never consumed.
    keysTaken_.erase(event.key);
    return false;
  }
  const auto navigate = [&](FocusMove move) {
    // If Down went to the game because no widget was shown, and a panel opens while it is held,
    // its repeats still go to the game until the key is pressed anew.
    if (event.repeat && !keysTaken_.contains(event.key)) return false;
    if (!Navigate(move)) return false;
    keysTaken_.insert(event.key);
    return true;
  };
  switch (event.key) {
    // Repeats are left out, so holding Escape closes one panel and not a whole stack of them.
    case Key::Escape: return !event.repeat && Back();
    case Key::Up: return navigate(FocusMove::Up);
    case Key::Down: return navigate(FocusMove::Down);
    case Key::Left: return navigate(FocusMove::Left);
    case Key::Right: return navigate(FocusMove::Right);
    case Key::Tab: return navigate(app_.GetInput().GetKey(Key::Shift) ? FocusMove::Previous : FocusMove::Next);
    case Key::Space:
      if (!ringShown_) return false;  // the game's own use of Space
      [[fallthrough]];
    case Key::Enter: return !event.repeat && PressFocused();
    default: return false;
  }
}

bool UiInput::HandlePadButton(const PadButtonEvent& event) {
  if (!event.down) {
    // Only the button that is repeating stops the repeat; releasing another one leaves it running.
    if (padMove_ && padMove_->button == event.button) padMove_.reset();
    return false;
  }
  std::optional<FocusMove> move;
  switch (event.button) {
    case PadButton::DpadUp: move = FocusMove::Up; break;
    case PadButton::DpadDown: move = FocusMove::Down; break;
    case PadButton::DpadLeft: move = FocusMove::Left; break;
    case PadButton::DpadRight: move = FocusMove::Right; break;
    case PadButton::A: return PressFocused();
    case PadButton::B: return Back();
    default: return false;
  }
  if (!Navigate(*move)) return false;
  // A newer d-pad press replaces the held one, so one direction repeats at a time.
  padMove_ = HeldMove{event.button, *move, app_.GetClock().UnscaledTime() + kRepeatDelay};
  return true;
}

void UiInput::Upkeep() {
  if (padMove_ && app_.GetClock().UnscaledTime() >= padMove_->next) {
    // Counts on from the planned time, not from now, so late frames do not slow the rhythm: a
    // press at 10.0 repeats at 10.4, 10.5 and 10.6. At most one move is made per call.
    padMove_->next += kRepeatEvery;
    if (!Navigate(padMove_->move)) padMove_.reset();
  }
  if (!ringShown_) return;
  // Screens open and close: the focus follows to the canvas that has the keys now. A fresh
  // look at every widget costs a walk and a raycast per shown widget, so it is taken only
  // when canvases came or went or the focus lost its footing.
  std::vector<Canvas*> canvases = CanvasesTopFirst();
  Canvas* keys = keysCanvas_.Get();
  const auto raycast = [this](Vec2 point) { return Raycast(point); };
  // The stored canvas pointers are only compared, never followed, so they may outlive their
  // canvases.
  if (canvases == lastCanvases_ && keys && keys->Focus().StillHolds(raycast)) return;
  lastCanvases_ = std::move(canvases);
  Scope scope = FindScope();
  if (scope.canvas) scope.canvas->Focus().Settle(scope.targets);
  // Becomes null when no canvas has a target, which also hides the ring until one does.
  keysCanvas_ = scope.canvas;
}

Component* UiInput::Focused() const {
  Canvas* canvas = keysCanvas_.Get();
  return canvas ? canvas->Focus().Current() : nullptr;
}

void UiInput::DrawFocusRing(Canvas& canvas, Painter& painter) {
  if (!ringShown_ || keysCanvas_.Get() != &canvas) return;
  Component* focused = canvas.Focus().Current();
  if (!focused || !focused->IsActiveAndEnabled()) return;
  const GameObject& object = focused->GetGameObject();
  // Inside a list the ring is cut where the list scrolls its cards away, and not across it.
  const float ring = ringStyle.gap + ringStyle.pulse + ringStyle.width + ringStyle.edgeWidth;
  CanvasRect clip = kWholeCanvas;
  for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
    if (const auto* scroll = o->GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled() && scroll->clipContent) {
      CanvasRect view = scroll->ViewportRect();
      // A list that does not scroll sideways leaves room for the ring there: with a ring of 10, a
      // view at x 50 and 200 wide is clipped from 40 to 260. Nested scroll views each narrow the
      // clip further.
      if (!scroll->horizontal) view = {view.x - ring, view.y, view.width + 2 * ring, view.height};
      if (!scroll->vertical) view = {view.x, view.y - ring, view.width, view.height + 2 * ring};
      clip = Intersect(clip, view);
    }
    if (o->GetComponent<Canvas>()) break;
  }
  // The focused widget is scrolled fully out of sight; an empty clip passed on would count as no
  // clip.
  if (IsEmpty(clip)) return;
  engine::DrawFocusRing(painter, {.space = DrawSpace::Canvas, .layer = canvas.layer, .order = canvas.sortOrder, .clip = clip},
                        RectTransform::FrameOf(object).CanvasRectangle(), ringStyle, app_.GetClock().UnscaledTime());
}

}  // namespace engine
