#pragma once
// A scene singleton that keeps the last text handed to DebugGUI::Log, for a developer to look
// at (the console's command "Class.Method" form reaches DebugGUI.Log too).
#include <string>
#include <string_view>

#include "framework/MySingletonMono.h"

namespace Fennic::GMConsole {

class DebugGUI : public MySingletonMono<DebugGUI> {
 public:
  std::string log;

  // Stored on the scene's instance; nothing happens when there is none.
  static void Log(std::string_view value);
};

}  // namespace Fennic::GMConsole
