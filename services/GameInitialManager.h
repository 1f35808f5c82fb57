#pragma once
// Service start-up. When its object starts it reads the build settings (`settingJson`),
// creates the main-thread dispatcher, starts Firebase through FirebaseManager and, 0.1 s
// later, initialises the ad helper with the ad network key and the user-properties tracker,
// then starts AppsFlyer. When Firebase reports its dependencies in order the
// remote-configuration defaults are installed; when a fetch ends the remote values are read
// and logged. Missing or unreadable settings start nothing but Firebase.
//
// The remote values are fetched and logged only; nothing in the game changes by them.
#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/Orbrook/Utils/SingletonMono.h"
#include "services/InitialSettingData.h"

class GameInitialManager : public Orbrook::Utils::SingletonMono<GameInitialManager> {
 public:
  std::optional<std::string> settingJson;          // the build settings text, set in the scene
  engine::Ref<engine::GameObject> gmCommand;       // the developer console's object
  std::optional<Orbrook::Utils::InitialSettingData> initSettingData;
  bool errorConfig = false;

  // The parsed settings; absent when errorConfig.
  [[nodiscard]] const Orbrook::Utils::InitialSettingData* InitSettingData() const {
    return initSettingData ? &*initSettingData : nullptr;
  }
  void ShowGM(bool isShow);
  [[nodiscard]] bool IsCanShowLog() const;
  // A warning "GameInitialManager->" + log, when settings were read and allow the log.
  void ShowLog(const std::string& log) const;

  void OnRemoteConfigFetchComplete(bool result);
  void CheckFirebaseDependencyFinish(bool result);
  void SetDefaultValueForRemoteConfig();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine InitialServiceRoutine();
  void InitialService();

  int fetchSubscription_ = 0;
  int dependencySubscription_ = 0;
};
