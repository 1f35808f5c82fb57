/*
 * Gives the App's scene manager the build function for each of the two scene numbers.
 */
#include "app/SceneIndex.h"

#include "app/GameScene.h"
#include "app/StartScene.h"
#include "engine/core/App.h"

namespace app {

void RegisterScenes(engine::App& app) {
  app.Scenes().Register(kStartScene, "Start", BuildStartScene);
  app.Scenes().Register(kGameScene, "Game", BuildGameScene);
}

}  // namespace app
