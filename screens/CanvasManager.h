#pragma once
// The only way the game opens, closes or finds a full screen: by its UIType. Several screens
// may be open together; nothing closes itself when another opens. At creation every listed
// screen is closed, so set `listMenu` before the manager's object first becomes active.
#include <vector>

#include "engine/scene/Ref.h"
#include "framework/MySingletonMono.h"
#include "screens/MonoUIMenu.h"

class CanvasManager : public MySingletonMono<CanvasManager> {
 public:
  std::vector<engine::Ref<MonoUIMenu>> listMenu;
  engine::Ref<MonoUIMenu> pop_up_UIShow;

  // The first listed screen of this type; nullptr (and the log line "Error!!!! <type>") if none.
  [[nodiscard]] MonoUIMenu* GetUI(UIType type) const;
  // Opens the screen; with isInit its Init() refills it from the game data.
  void Show(UIType uitype, bool isInit);
  // Closes the screen: at once, or after its content fade with `anim`.
  void Close(UIType uitype, bool anim);

  // The screen of this type as its class, or nullptr.
  template <class T>
  [[nodiscard]] T* Get(UIType type) const {
    return dynamic_cast<T*>(GetUI(type));
  }

 protected:
  void Awake() override;
};
