#include "engine/core/App.h"
#include "engine/ui/UiInput.h"
#include "screens/CanvasManager.h"
#include "screens/Canvas_End.h"
#include "screens/Canvas_Main.h"
#include "screens/Canvas_Play.h"
#include "screens/Canvas_Retry.h"
#include "screens/ScreenLayouts.h"
#include "screens/UI_BallShop.h"
#include "screens/UI_Calibration.h"
#include "screens/UI_Import.h"
#include "screens/UI_Pause.h"
#include "screens/UI_Revive.h"
#include "screens/UI_Settings.h"
#include "screens/UiKit.h"

namespace screens {

CanvasManager& BuildGameScreens(engine::World& world) {
  // The focus ring in the game's colours: a gold band with ink lines, like the logo.
  if (engine::App* app = engine::App::Current()) {
    engine::UiInput::Of(*app).ringStyle = {.color = kit::kGold, .edge = kit::kInk};
  }
  Canvas_Main& main = BuildMainScreen(world);
  Canvas_Play& play = BuildPlayScreen(world);
  std::vector<engine::Ref<MonoUIMenu>> screens{
      engine::Ref<MonoUIMenu>(&main),  engine::Ref<MonoUIMenu>(&play),
      engine::Ref<MonoUIMenu>(&BuildEndScreen(world)),    engine::Ref<MonoUIMenu>(&BuildRetryScreen(world)),
      engine::Ref<MonoUIMenu>(&BuildReviveScreen(world)), engine::Ref<MonoUIMenu>(&BuildBallShop(world)),
  };
  BuildWarning(world);
  BuildWaiting(world);
  BuildLoadingAds(world);
  BuildScoreEffect(world);

  // The settings panel, from the main screen's gear and the pause panel's; the calibration
  // it opens hands it back the new offset when it closes.
  UI_Settings& settings = BuildSettings(world);
  UI_Calibration& calibration = BuildCalibration(world);
  settings.ui_Calibration = &calibration;
  calibration.onClosed = [ref = engine::Ref<UI_Settings>(&settings)] {
    if (UI_Settings* s = ref.Get()) s->Refresh();
  };
  main.ui_Settings = &settings;
  main.ui_Import = &BuildImport(world, main);
  if (play.ui_Pause) play.ui_Pause->ui_Settings = &settings;

  // The manager closes every listed screen when it wakes, so it is switched on last.
  engine::GameObject& managerObject = world.CreateObject("CanvasManager");
  managerObject.SetActive(false);
  auto& manager = managerObject.AddComponent<CanvasManager>();
  manager.listMenu = std::move(screens);
  managerObject.SetActive(true);
  return manager;
}

}  // namespace screens
