#include "engine/ui/UiInput.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiPressable.h"

namespace engine {

UiInput::UiInput(App& app) : app_(app) {
  Input& input = app_.GetInput();
  handlerIds_.push_back(input.AddPointerHandler(kPointerPriority, [this](const PointerEvent& e) { return HandlePointer(e); }));
  handlerIds_.push_back(input.AddWheelHandler(kPointerPriority, [this](const WheelEvent& e) { return HandleWheel(e); }));
  handlerIds_.push_back(input.AddKeyHandler(kKeyPriority, [this](const KeyEvent& e) { return HandleKey(e); }));
}

UiInput::~UiInput() {
  for (const int id : handlerIds_) app_.GetInput().RemoveHandler(id);
}

UiInput& UiInput::Of(App& app) {
  if (auto* input = app.GetSubsystem<UiInput>()) return *input;
  return app.AddSubsystem<UiInput>(app);
}

void UiInput::Register(Canvas& canvas) {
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
    // A press whose release never came ends here, without a click.
    if (const auto stale = presses_.find(event.pointerId); stale != presses_.end()) {
      if (UiPressable* old = PressableOf(stale->second.pressable)) old->SetPressed(false);
      if (auto* oldScroll = dynamic_cast<ScrollView*>(stale->second.scroll.Get()); oldScroll && stale->second.dragging) {
        oldScroll->EndDrag();
      }
      presses_.erase(stale);
    }
    Graphic* hit = Raycast(event.position);
    if (!hit) return false;
    Press press{.pressable = NearestPressable(hit), .scroll = NearestScroll(hit), .start = event.position};
    if (UiPressable* p = PressableOf(press.pressable)) {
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
    if (!press.dragging && scroll && (event.position - press.start).Length() > kDragThreshold) {
      press.dragging = true;
      if (pressable) pressable->SetPressed(false);
      press.pressable = nullptr;
      scroll->BeginDrag(press.start);
    }
    if (press.dragging) {
      if (scroll) scroll->Drag(event.position);
    } else if (pressable) {
      pressable->SetPressed(NearestPressable(Raycast(event.position)) == press.pressable.Get());
    }
    return true;
  }

  // Up or Cancel ends the press.
  const Press ended = press;
  presses_.erase(it);
  if (ended.dragging) {
    if (scroll) scroll->EndDrag();
    return true;
  }
  if (pressable) {
    pressable->SetPressed(false);
    const bool over = NearestPressable(Raycast(event.position)) == ended.pressable.Get();
    if (event.phase == PointerPhase::Up && over && pressable->IsInteractable()) pressable->Click();
  }
  return true;
}

bool UiInput::HandleWheel(const WheelEvent& event) {
  Graphic* hit = Raycast(event.position);
  if (!hit) return false;
  if (ScrollView* scroll = NearestScroll(hit)) scroll->Scroll(event.delta);
  return true;
}

bool UiInput::HandleKey(const KeyEvent& event) {
  if (event.key != Key::Escape || !event.down || event.repeat) return false;
  const auto handlers = backHandlers_;  // a handler may add or remove handlers
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    if (it->run && it->run()) return true;
  }
  return false;
}

}  // namespace engine
