/*
 * Start records each widget's colour, and Update repaints them when the button's interactable flag
 * differs from the last one seen.
 */
#include "framework/widgets/ButtonAndChild.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

void ButtonAndChild::Start() {
  listChild.clear();
  listColor.clear();
  engine::Button* button = btn.Get();
  if (!button) return;
  for (engine::Graphic* graphic : button->GetGameObject().GetComponentsInChildren<engine::Graphic>(true)) {
    listChild.emplace_back(graphic);
    listColor.push_back(graphic->GetColor());
  }
}

void ButtonAndChild::Update() {
  engine::Button* button = btn.Get();
  if (!button || button->interactable == isInteractable) return;
  isInteractable = button->interactable;
  // The lists are parallel: listColor[i] belongs to listChild[i].
  for (size_t i = 0; i < listChild.size() && i < listColor.size(); ++i) {
    engine::Graphic* graphic = listChild[i].Get();
    if (!graphic || &graphic->GetGameObject() == &button->GetGameObject()) continue;
    // Tints from the recorded colour, not the current one, so repeated switching does not darken
    // it further.
    graphic->SetColor(isInteractable ? listColor[i] : listColor[i] * button->disabledColor);
  }
}

void ButtonAndChild::OnCloned(const engine::CloneMap& map) {
  btn = map.Map(btn);
  for (auto& child : listChild) child = map.Map(child);
}
