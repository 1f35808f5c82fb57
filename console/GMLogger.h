#pragma once
// Logger settings of the console's command object. Nothing in the game reads them; they are
// kept so a provider can say how it would like its lines written.
#include <string>

namespace Fennic::GMConsole {

class GMLogger {
 public:
  enum LogFormat : int { Sender = 1, DateTime = 2, Type = 4 };

  std::string sender;
  std::string dateTimeFormat = "dd/MM/yy hh:mm";
  int logFormat = Sender | DateTime | Type;
  bool stackTrace = false;
  bool debugEnabled = true;
  bool infoEnabled = true;
  bool warnEnabled = true;
  bool errorEnabled = true;
  bool fatalEnabled = true;

  // A logger whose sender is `type`.
  [[nodiscard]] static GMLogger GetLogger(std::string type) {
    GMLogger logger;
    logger.sender = std::move(type);
    return logger;
  }
};

}  // namespace Fennic::GMConsole
