#include "screens/CanvasManager.h"
#include "screens/Canvas_End.h"
#include "screens/Canvas_Main.h"
#include "screens/Canvas_Play.h"
#include "screens/Canvas_Retry.h"
#include "screens/ScreenLayouts.h"
#include "screens/UI_BallShop.h"
#include "screens/UI_Revive.h"

namespace screens {

CanvasManager& BuildGameScreens(engine::World& world) {
  std::vector<engine::Ref<MonoUIMenu>> screens{
      engine::Ref<MonoUIMenu>(&BuildMainScreen(world)),   engine::Ref<MonoUIMenu>(&BuildPlayScreen(world)),
      engine::Ref<MonoUIMenu>(&BuildEndScreen(world)),    engine::Ref<MonoUIMenu>(&BuildRetryScreen(world)),
      engine::Ref<MonoUIMenu>(&BuildReviveScreen(world)), engine::Ref<MonoUIMenu>(&BuildBallShop(world)),
  };
  BuildWarning(world);
  BuildWaiting(world);
  BuildLoadingAds(world);
  BuildScoreEffect(world);

  // The manager closes every listed screen when it wakes, so it is switched on last.
  engine::GameObject& managerObject = world.CreateObject("CanvasManager");
  managerObject.SetActive(false);
  auto& manager = managerObject.AddComponent<CanvasManager>();
  manager.listMenu = std::move(screens);
  managerObject.SetActive(true);
  return manager;
}

}  // namespace screens
