#pragma once
// A switch of the developer panel for one of the player record's run modes: a click flips
// the mode, saves the record and shows the new state on its label, which also shows the
// state when the switch starts. A button on the switch's own object clicks it.
#include <string>

#include "engine/scene/CloneMap.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

class UserData;

class DeveloperFlag : public engine::Component {
 public:
  engine::Ref<engine::Label> txt;

  void OnClick();
  [[nodiscard]] std::string StateText() const;

 protected:
  DeveloperFlag(bool UserData::*flag, std::string onText, std::string offText)
      : flag_(flag), onText_(std::move(onText)), offText_(std::move(offText)) {}
  DeveloperFlag(const DeveloperFlag&) = default;

  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void Show();

  bool UserData::*flag_;
  std::string onText_;
  std::string offText_;
};
