/*
 * Hands a scene request to the running App's scene manager, and turns a missing App into an error
 * line and false.
 */
#include "screens/SceneLoads.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace screens {

bool LoadScene(int index) {
  engine::App* app = engine::App::Current();
  if (!app) {
    engine::Log::Error("No running game to load scene ", index, " in");
    return false;
  }
  return app->Scenes().LoadScene(index);
}

}  // namespace screens
