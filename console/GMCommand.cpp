/*
 * Builds the command object's class description once, on first use.
 */
#include "console/GMCommand.h"

namespace Fennic::GMConsole {

const ConsoleClass& GMCommand::Type() {
  static const ConsoleClass type("GMCommand", typeid(GMCommand));
  return type;
}

}  // namespace Fennic::GMConsole
