/*
 * Flips one bool of the player record, chosen by a pointer to member, saves it and redraws the
 * label from the record.
 */
#include "gameplay/DeveloperFlag.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/GameData.h"

void DeveloperFlag::Start() {
  if (auto* button = GetGameObject().GetComponent<engine::Button>()) {
    // The listener holds a Ref instead of a bare pointer, so a click after this component is gone
    // does nothing.
    button->AddListener([self = engine::Ref<DeveloperFlag>(this)] {
      if (DeveloperFlag* flag = self.Get()) flag->OnClick();
    });
  }
  Show();
}

void DeveloperFlag::OnCloned(const engine::CloneMap& map) { txt = map.Map(txt); }

void DeveloperFlag::OnClick() {
  if (!GameData::userData) return;
  bool& value = (*GameData::userData).*flag_;
  value = !value;
  GameData::Save();
  Show();
}

std::string DeveloperFlag::StateText() const {
  return GameData::userData && (*GameData::userData).*flag_ ? onText_ : offText_;
}

void DeveloperFlag::Show() {
  if (txt) txt->SetText(StateText());
}
