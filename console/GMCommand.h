#pragma once
// The console's own command provider. It offers no commands itself: the game's commands are
// other providers, and its classes' static operations answer the Class.Method form.
#include "console/ConsoleClass.h"
#include "console/GMLogger.h"

namespace Fennic::GMConsole {

class GMCommand {
 public:
  static inline GMLogger log = GMLogger::GetLogger("GMCommand");

  [[nodiscard]] static const ConsoleClass& Type();
};

}  // namespace Fennic::GMConsole
