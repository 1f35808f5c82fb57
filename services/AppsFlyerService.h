#pragma once
// Starts the attribution service: sets the developer key (appsflyer_dev_key of the build
// settings) and the app id, initialises, asks for the conversion data, reports the launch,
// marks attribution started for the analytics routing and sends `af_open_session`. The
// developer key is never logged.
#include <string>

#include "framework/Orbrook/Utils/SingletonMono.h"

namespace platform {
class AttributionClient;
}

class AppsFlyerService : public Orbrook::Utils::SingletonMono<AppsFlyerService> {
 public:
  std::string appId = "com.netswish.game";  // the game's package identifier, set in the scene

  // The singleton; when absent (no App) the engine log gets an error line.
  [[nodiscard]] static AppsFlyerService* Instance();

  void Init();

 private:
  [[nodiscard]] platform::AttributionClient* Client() const;
};
