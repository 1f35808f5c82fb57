/*
 * Replaces the stored text through the singleton instance, if one exists.
 */
#include "console/DebugGUI.h"

namespace Fennic::GMConsole {

void DebugGUI::Log(std::string_view value) {
  if (DebugGUI* instance = Instance()) instance->log = std::string(value);
}

}  // namespace Fennic::GMConsole
