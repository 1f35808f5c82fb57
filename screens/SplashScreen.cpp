/*
 * Runs the splash as one timed routine that ends by loading the game scene, about 4.5 seconds of
 * game time after it starts.
 */
#include "screens/SplashScreen.h"

#include "audio/SoundManager.h"
#include "screens/FadeScreen.h"
#include "screens/SceneLoads.h"

void SplashScreen::Start() { StartRoutine(Sequence()); }

engine::Routine SplashScreen::Sequence() {
  // Both tweens are held at their beginning for the first second, then played together.
  if (twa) twa->ResetToBeginning();
  if (tws) tws->ResetToBeginning();
  co_await engine::WaitForSeconds{1};
  if (twa) twa->PlayForward();
  if (tws) tws->PlayForward();
  co_await engine::WaitForSeconds{0.5};
  if (SoundManager* sound = SoundManager::Instance()) sound->LoadSound();
  co_await engine::WaitForSeconds{1};
  FadeScreen::Show();
  // Gives the cover two seconds to come down, so the scene change happens behind it.
  co_await engine::WaitForSeconds{2};
  screens::LoadScene(screens::kGameScene);
}
