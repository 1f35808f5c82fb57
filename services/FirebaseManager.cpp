/*
 * Starts Firebase and passes its answers on to the game. Init asks for the dependency check; a
 * worker thread answers, and a task queued on DoOnMainThread stores the status and, when
 * available, runs InitializeFirebase, which turns on analytics, starts the fetch and raises the
 * dependency callbacks. The fetch comes back the same way through OnFetchEnded, which activates
 * the values before raising its own callbacks. The callback lists are static and shared by all
 * instances, while the messaging subscriptions follow the component's enabling and disabling.
 */
#include "services/FirebaseManager.h"

#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <type_traits>

#include "engine/core/AppReset.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/Development.h"
#include "services/DoOnMainThread.h"
#include "services/GameInitialManager.h"

namespace {

using Orbrook::Utils::DoOnMainThread;

const char* StatusName(FirebaseServices::DependencyStatus status) {
  return status == FirebaseServices::DependencyStatus::Available ? "Available" : "UnavailableOther";
}

// A time of the remote configuration, in local time.
std::string LocalTime(std::int64_t timeMs) {
  // Whole seconds only: 1999 ms gives 1.
  const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
  std::tm local{};
  // localtime_r fills the caller's own struct, so no static buffer is shared with other threads.
  localtime_r(&seconds, &local);
  std::ostringstream out;
  out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
  return out.str();
}

// The fetch's error lines go where the start-up's log lines go (all when no settings were read).
bool CanShowLog() {
  const GameInitialManager* manager = GameInitialManager::IsInstanceValid() ? GameInitialManager::Instance() : nullptr;
  return !manager || manager->IsCanShowLog();
}

}  // namespace

// The id counter is left running, so an id kept from before the clearing can never match a
// callback added afterwards.
void FirebaseManager::ForgetCallbacks() {
  onCheckFirebaseDependencyFinish.clear();
  onRemoteConfigFetchComplete.clear();
}

namespace {
const engine::AppReset forgetWithEveryApp{[] { FirebaseManager::ForgetCallbacks(); }};
}  // namespace

int FirebaseManager::AddCheckFirebaseDependencyFinish(Callback callback) {
  // Both lists draw from this one counter, so an id is unique across them, though it must still be
  // removed from the list it was added to.
  const int id = nextCallbackId_++;
  onCheckFirebaseDependencyFinish[id] = std::move(callback);
  return id;
}

// Erasing an id that is unknown or already removed does nothing.
void FirebaseManager::RemoveCheckFirebaseDependencyFinish(int id) { onCheckFirebaseDependencyFinish.erase(id); }

int FirebaseManager::AddRemoteConfigFetchComplete(Callback callback) {
  const int id = nextCallbackId_++;
  onRemoteConfigFetchComplete[id] = std::move(callback);
  return id;
}

void FirebaseManager::RemoveRemoteConfigFetchComplete(int id) { onRemoteConfigFetchComplete.erase(id); }

// Calls the callbacks in ascending id order, which is the order they were added.
void FirebaseManager::Raise(std::map<int, Callback>& callbacks, bool value) {
  // A callback may add or remove callbacks: call a copy.
  const std::map<int, Callback> due = callbacks;
  for (const auto& [id, callback] : due) {
    // Looks in the live map as well as the copy: if callback 1 removes callback 2 during the pass,
    // 2 is still in the copy but is not called. One added during the pass waits for the next
    // raise.
    if (callbacks.contains(id) && callback) callback(value);
  }
}

FirebaseServices* FirebaseManager::Services() const { return GetWorld().Services().Find<FirebaseServices>(); }

void FirebaseManager::Init() {
  FirebaseServices* services = Services();
  if (!services) {
    // With no service the status is settled at once and the dependency callbacks are not raised.
    dependencyStatus = DependencyStatus::UnavailableOther;
    engine::Log::Error("Could not resolve all Firebase dependencies: ", StatusName(dependencyStatus));
    return;
  }
  // The answer can come after this object is gone, so the closures carry a Ref instead of a raw
  // pointer and the queued task tests it before use.
  engine::Ref<FirebaseManager> self = this;
  services->CheckAndFixDependenciesAsync([self](DependencyStatus status) {
    // Worker thread: the answer goes to the main thread.
    if (status != DependencyStatus::Available) {
      engine::Log::Error("Could not resolve all Firebase dependencies: ", StatusName(status));
    }
    DoOnMainThread::QueueOnMainThread([self, status] {
      FirebaseManager* manager = self.Get();
      if (!manager) return;
      manager->dependencyStatus = status;
      // Any other status stops here: no analytics, no fetch, and listeners hear nothing.
      if (status == DependencyStatus::Available) manager->InitializeFirebase();
    });
  });
}

// Runs on the main thread inside a queued task. Each module is started only if its switch is on,
// but the callbacks are raised in either case.
void FirebaseManager::InitializeFirebase() {
  FirebaseServices* services = Services();
  if (!services) return;
  engine::Log::Info("Orbrook InitializeFirebase");
  if (enableFirebaseAnalytic) {
    services->SetAnalyticsCollectionEnabled(true);
    // Set only after collection has been enabled, so whoever reads the flag as true can count on
    // that call having been made.
    isFirebaseAnalyticInitSuccess = true;
  }
  if (enableFirebaseRemoteConfig) {
    services->SetDeveloperMode(true);
    FetchRemoteDataData(false);
    engine::Log::Info("RemoteConfig configured and ready!");
  }
  // The fetch begun above reports through a later queued task, so listeners called here, such as
  // the one that sets the remote configuration defaults, finish before OnFetchEnded runs.
  Raise(onCheckFirebaseDependencyFinish, true);
}

void FirebaseManager::FetchRemoteDataData(bool /*isTest*/) {
  FirebaseServices* services = Services();
  if (!services) return;
  engine::Log::Info("RemoteConfig Fetching data...");
  engine::Ref<FirebaseManager> self = this;
  // The field is in hours and the service takes seconds: the initial 12 gives 43200.
  const double expirySeconds = static_cast<double>(remoteConfigFetchTimeExpire) * 3600.0;
  services->FetchAsync(expirySeconds, [self](platform::FetchOutcome outcome) {
    // Worker thread.
    if (outcome == platform::FetchOutcome::Cancelled) engine::Log::Info("RemoteConfig Fetch canceled.");
    if (outcome == platform::FetchOutcome::Faulted) engine::Log::Info("RemoteConfig Fetch encountered an error.");
    // Cancelled and faulted fetches are treated alike from here on; only the log lines above tell
    // them apart.
    const bool error = outcome != platform::FetchOutcome::Completed;
    DoOnMainThread::QueueOnMainThread([self, error] {
      if (FirebaseManager* manager = self.Get()) manager->OnFetchEnded(error);
    });
  });
}

// Main-thread end of a fetch. The outcome says whether the call itself completed; for a completed
// one the service's Info is read to see what the last fetch brought.
void FirebaseManager::OnFetchEnded(bool error) {
  if (error) {
    if (CanShowLog()) engine::Log::Info("Firebase RemoteConfig Fetch Error");
    Raise(onRemoteConfigFetchComplete, false);
    return;
  }
  engine::Log::Info("Firebase RemoteConfig Fetch completed successfully!, Developer to do with Firebase Remote Config Here");
  FirebaseServices* services = Services();
  const platform::RemoteConfigInfo info = services ? services->Info() : platform::RemoteConfigInfo{};
  switch (info.lastFetchStatus) {
    case platform::LastFetchStatus::Pending:
      engine::Log::Info("RemoteConfig Latest Fetch call still pending.");
      break;
    case platform::LastFetchStatus::Failure:
      // The throttle's end time is read only for this reason; other failures log no time.
      if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled) {
        engine::Log::Info("RemoteConfig Fetch throttled until ", LocalTime(info.throttledEndTimeMs));
      } else {
        engine::Log::Info("RemoteConfig Fetch failed for unknown reason");
      }
      break;
    case platform::LastFetchStatus::Success:
      // Activation comes before the raise below, so listeners that read values in their callback
      // see the fetched ones.
      if (services) services->ActivateFetched();
      engine::Log::Info("RemoteConfig Remote data loaded and ready (last fetch time ", LocalTime(info.fetchTimeMs),
                        ").");
      break;
  }
  Raise(onRemoteConfigFetchComplete, true);
}

void FirebaseManager::LogEvent(const std::string& name) {
  FirebaseServices* services = Services();
  if (!services) return;
  const std::string error = services->LogEvent(ValidateFirebaseName(name));
  if (!error.empty()) engine::Log::Error("Firebase LogEvent Exception:", error);
}

void FirebaseManager::LogEvent(const std::string& name, const AnalyticParams& parameters) {
  if (parameters.Empty()) {
    // An empty set goes out through the overload that takes only a name, leaving the shared buffer
    // untouched.
    LogEvent(name);
    return;
  }
  // 64-bit integers stay integers and numbers stay floating; everything else, 32-bit
  // integers and enumeration values too, goes as its text.
  parameters_.resize(parameters.Count());
  std::size_t i = 0;
  for (const auto& [key, value] : parameters) {
    // A reused slot may still hold the previous event's data; name and value are both assigned on
    // every path below.
    FirebaseServices::Parameter& parameter = parameters_[i++];
    parameter.name = ValidateFirebaseName(key);
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
      parameter.value = *whole;
    } else if (std::holds_alternative<float>(value)) {
      // By its shortest text, so 0.1f goes as 0.1 and not 0.10000000149.
      parameter.value = std::strtod(TextOf(value).c_str(), nullptr);
    } else if (const auto* number = std::get_if<double>(&value)) {
      parameter.value = *number;
    } else {
      parameter.value = TextOf(value);
    }
  }
  // The explicit span selects the overload that sends. The event name is passed unchanged because
  // that overload validates it.
  LogEvent(name, std::span<const FirebaseServices::Parameter>(parameters_));
}

// Validates the event name only; a direct caller must supply parameter names already in the
// accepted form.
void FirebaseManager::LogEvent(const std::string& name, std::span<const FirebaseServices::Parameter> parameters) {
  FirebaseServices* services = Services();
  if (!services) return;
  const std::string error = services->LogEvent(ValidateFirebaseName(name), parameters);
  if (!error.empty()) engine::Log::Error("Firebase LogEvent Exception:", error);
}

// Works on its own copy: "level-up done" becomes "level_up_done". Other characters and the length
// stay as they are.
std::string FirebaseManager::ValidateFirebaseName(std::string name) {
  for (char& c : name) {
    if (c == ' ' || c == '-') c = '_';
  }
  return name;
}

// Like the other typed getters, answers a neutral value when the scene has no service: 0, false or
// an empty string.
std::int64_t FirebaseManager::GetLongValueRemoteConfig(std::string_view name) const {
  const FirebaseServices* services = Services();
  return services ? services->GetValue(name).LongValue() : 0;
}

double FirebaseManager::GetDoubleValueRemoteConfig(std::string_view name) const {
  const FirebaseServices* services = Services();
  return services ? services->GetValue(name).DoubleValue() : 0;
}

int FirebaseManager::GetIntValueRemoteConfig(std::string_view name) const {
  // Narrows the 64-bit value, so the result matches the configured one only within the range of
  // int.
  return static_cast<int>(GetLongValueRemoteConfig(name));
}

float FirebaseManager::GetFloatValueRemoteConfig(std::string_view name) const {
  return static_cast<float>(GetDoubleValueRemoteConfig(name));
}

std::string FirebaseManager::GetStringValueRemoteConfig(std::string_view name) const {
  const FirebaseServices* services = Services();
  return services ? services->GetValue(name).StringValue() : std::string();
}

bool FirebaseManager::GetBoolValueRemoteConfig(std::string_view name) const {
  const FirebaseServices* services = Services();
  return services && services->GetValue(name).BooleanValue();
}

void FirebaseManager::DisplayAllKeys() const {
  Development::Log("RemoteConfig Current Keys:");
  const FirebaseServices* services = Services();
  if (!services) return;
  for (const std::string& key : services->Keys()) Development::Log("Firebase Remotes Key:" + key);
}

void FirebaseManager::OnEnable() {
  if (enableFirebaseCloudMessage) SubscribeMessaging();
}

// Needs no look at the switch: UnsubscribeMessaging returns at once when nothing is subscribed,
// which also makes the call from OnDestroy harmless after this one.
void FirebaseManager::OnDisable() { UnsubscribeMessaging(); }

void FirebaseManager::OnDestroy() {
  if (enableFirebaseCloudMessage) UnsubscribeMessaging();
}

void FirebaseManager::SubscribeMessaging() {
  FirebaseServices* services = Services();
  // The flag stops a second enabling from subscribing twice. When the service is absent it stays
  // false, so a later OnEnable tries again.
  if (!services || messagingSubscribed_) return;
  services->SetTokenRegistrationOnInitEnabled(true);
  // Both handlers are static functions, so the service holds no pointer to this component.
  messageSubscription_ = services->SubscribeMessageReceived(&FirebaseManager::OnMessageReceived);
  tokenSubscription_ = services->SubscribeTokenReceived(&FirebaseManager::OnTokenReceived);
  messagingSubscribed_ = true;
}

void FirebaseManager::UnsubscribeMessaging() {
  if (!messagingSubscribed_) return;
  // Cleared before the service is looked up, so the component can subscribe anew even if the
  // service has gone.
  messagingSubscribed_ = false;
  if (FirebaseServices* services = Services()) {
    services->Unsubscribe(messageSubscription_);
    services->Unsubscribe(tokenSubscription_);
  }
}

void FirebaseManager::OnMessageReceived(const platform::PushMessage& message) {
  // Title and body belong to a notification and are read only when there is one; sender, link and
  // data are logged for either kind of message, each only if present.
  if (message.hasNotification) {
    if (message.title) engine::Log::Info("title: ", *message.title);
    if (message.body) engine::Log::Info("body: ", *message.body);
  }
  if (message.from) engine::Log::Info("from: ", *message.from);
  if (message.link) engine::Log::Info("link: ", *message.link);
  if (!message.data.empty()) {
    engine::Log::Info("data:");
    for (const auto& [key, value] : message.data) engine::Log::Info("  ", key, ": ", value);
  }
}

void FirebaseManager::OnTokenReceived(const std::string& /*token*/) {
  // The token is an identifier: it is never written to the log.
  engine::Log::Info("Firebase Received Registration Token: ");
}
