#include "app/wiring/ConsolePresence.h"

#include "services/GameInitialManager.h"

namespace app {

// Made after the start-up's object, so this Start runs after the one that hides the console.
void ConsolePresence::Start() {
  if (GameInitialManager* manager = startup.Get(); manager && developer) manager->ShowGM(true);
}

}  // namespace app
