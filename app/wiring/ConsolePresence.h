#pragma once
// The developer console and the service start-up: the start-up is handed the console's object
// (its gmCommand), which it hides as it starts; in a developer run (--developer, marked on
// the console's object by DeveloperRun) this component shows it again once the start-up has
// started, so the frame-rate box stays up in every game scene of the run.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class GameInitialManager;

namespace app {

// Marks the console's object as shown from the start of the run.
class DeveloperRun final : public engine::Component {};

class ConsolePresence final : public engine::Component {
 public:
  engine::Ref<GameInitialManager> startup;
  bool developer = false;

 protected:
  void Start() override;
};

}  // namespace app
