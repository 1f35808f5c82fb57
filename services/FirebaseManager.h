#pragma once
// Firebase start-up and the game's calls into it: the dependency check, then analytics
// collection, remote configuration (one fetch per start-up, activated on success) and push
// messages (logged). Firebase answers on worker threads; there this class only logs and
// hands the answer to the main thread through DoOnMainThread, where every field is read and
// written (so `isFirebaseAnalyticInitSuccess` is set the frame after the answer).
//
// The service itself comes from the scene's services (FirebaseServices); without one the
// dependency check answers "unavailable".
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Orbrook/Utils/SingletonMono.h"
#include "services/AnalyticParams.h"
#include "services/FirebaseServices.h"

class FirebaseManager : public Orbrook::Utils::SingletonMono<FirebaseManager> {
 public:
  using DependencyStatus = FirebaseServices::DependencyStatus;
  using Callback = std::function<void(bool)>;

  bool enableFirebaseCloudMessage = true;
  bool enableFirebaseRemoteConfig = true;
  bool enableFirebaseAnalytic = true;
  float remoteConfigFetchTimeExpire = 12;  // hours
  bool isFirebaseAnalyticInitSuccess = false;
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

  // Raised on the main thread: Firebase has started (true); a fetch ended (whether it went well).
  // Add answers an id for Remove.
  static int AddCheckFirebaseDependencyFinish(Callback callback);
  static void RemoveCheckFirebaseDependencyFinish(int id);
  static int AddRemoteConfigFetchComplete(Callback callback);
  static void RemoveRemoteConfigFetchComplete(int id);
  // Drops every callback (each new App: a new run of the game).
  static void ForgetCallbacks();

  [[nodiscard]] bool IsFirebaseAnalyticInitSuccess() const { return isFirebaseAnalyticInitSuccess; }

  void Init();

  // The Firebase event sender of the analytics routing. Name only; name and parameters
  // (64-bit integers as integers, numbers as floating, everything else as its text); a
  // failed call is logged as an error.
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const AnalyticParams& parameters);
  void LogEvent(const std::string& name, std::span<const FirebaseServices::Parameter> parameters);
  [[nodiscard]] static std::string ValidateFirebaseName(std::string name);

  [[nodiscard]] int GetIntValueRemoteConfig(std::string_view name) const;
  [[nodiscard]] float GetFloatValueRemoteConfig(std::string_view name) const;
  [[nodiscard]] std::string GetStringValueRemoteConfig(std::string_view name) const;
  [[nodiscard]] bool GetBoolValueRemoteConfig(std::string_view name) const;
  [[nodiscard]] std::int64_t GetLongValueRemoteConfig(std::string_view name) const;
  [[nodiscard]] double GetDoubleValueRemoteConfig(std::string_view name) const;

  // `isTest` is not used.
  void FetchRemoteDataData(bool isTest);
  void DisplayAllKeys() const;

  // The scene's service, or null.
  [[nodiscard]] FirebaseServices* Services() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void InitializeFirebase();
  void SubscribeMessaging();
  void UnsubscribeMessaging();
  static void OnMessageReceived(const platform::PushMessage& message);
  static void OnTokenReceived(const std::string& token);
  void OnFetchEnded(bool error);
  static void Raise(std::map<int, Callback>& callbacks, bool value);

  inline static std::map<int, Callback> onCheckFirebaseDependencyFinish;
  inline static std::map<int, Callback> onRemoteConfigFetchComplete;
  inline static int nextCallbackId_ = 1;
  std::vector<FirebaseServices::Parameter> parameters_;  // reused by every event
  int messageSubscription_ = 0;
  int tokenSubscription_ = 0;
  bool messagingSubscribed_ = false;
};
