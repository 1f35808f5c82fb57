#pragma once
// The desktop remote configuration: defaults installed by the game, values fetched from a
// JSON file on the content server (<content base URL>/remote-config.json, one object from
// key to value), activated on request, and read as text in the form the caller asks for.
//
// A fetch goes through the engine's URL request and ends once, on a worker thread, as:
//   - completed, status success: the values arrived (or, within the cache expiry of the last
//     fetch, the values that fetch brought, kept in the settings store across runs);
//   - completed, status failure: the server answered an error status or a file that is not
//     a JSON object (reason error), or asked us to slow down with 429 (reason throttled:
//     fetches answer at once as throttled for a minute);
//   - completed, status pending: another fetch was still running;
//   - faulted: no answer at all (no server, a refused connection, a stall);
//   - cancelled: the client went away first.
// Fetched values replace nothing until ActivateFetched. The answer is read and kept in the
// settings store on the main thread (when requests are polled); the worker thread only
// reports it. Info, GetValue and Keys may be read from any thread; the rest belongs to the
// main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/UrlRequest.h"
#include "platform/services/RemoteConfigInfo.h"
#include "platform/services/RemoteConfigValue.h"

namespace engine {
class SettingsStore;
}

namespace platform {

// The settings store in use, asked for on the main thread at each use (the App closes it at
// shutdown and a later use opens it again); null: nothing is kept.
using SettingsStoreAccess = std::function<engine::SettingsStore*()>;

struct RemoteConfigSettings {
  std::string url;             // empty: every fetch is faulted
  SettingsStoreAccess cache;   // keeps the last fetched values; may be empty
  engine::UrlRequestOptions request{.maxBytes = std::size_t{1} << 20};
  double throttleSeconds = 60;                 // after a 429
};

class RemoteConfigClient {
 public:
  using Values = std::vector<std::pair<std::string, std::string>>;  // key, value as text; in file order

  explicit RemoteConfigClient(RemoteConfigSettings settings);
  // A fetch still running ends as cancelled.
  ~RemoteConfigClient();
  RemoteConfigClient(const RemoteConfigClient&) = delete;
  RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

  void SetDeveloperMode(bool enabled);
  [[nodiscard]] bool DeveloperMode() const;
  void SetDefaults(Values defaults);
  void FetchAsync(double cacheExpirySeconds, std::function<void(FetchOutcome)> onEnd);
  [[nodiscard]] RemoteConfigInfo Info() const;
  // True when fetched values were waiting; they now answer GetValue.
  bool ActivateFetched();
  [[nodiscard]] RemoteConfigValue GetValue(std::string_view key) const;
  // The defaults' keys, then the other active ones.
  [[nodiscard]] std::vector<std::string> Keys() const;

  // The values of a remote-configuration file: a JSON object whose values are strings,
  // numbers or booleans (an array or object value is kept as its JSON text, a null is
  // skipped). False with the reason otherwise. Never throws.
  static bool Parse(std::string_view text, Values& values, std::string& error);

  static constexpr const char* kCachedValuesKey = "remote_config_values";
  static constexpr const char* kCachedTimeKey = "remote_config_fetch_time";

 private:
  struct Answer {
    FetchOutcome outcome = FetchOutcome::Completed;
    RemoteConfigInfo info;
    std::optional<Values> fetched;
  };

  void OnRequestDone(engine::UrlRequest& request, std::function<void(FetchOutcome)> onEnd);
  // Applies `answer` on a worker thread, then runs `onEnd` there.
  void AnswerOnWorker(Answer answer, std::function<void(FetchOutcome)> onEnd);
  [[nodiscard]] std::optional<Answer> FromCache(double cacheExpirySeconds, std::int64_t nowMs) const;
  void KeepInCache(const Values& values, std::int64_t fetchTimeMs) const;
  [[nodiscard]] engine::SettingsStore* Cache() const { return settings_.cache ? settings_.cache() : nullptr; }

  RemoteConfigSettings settings_;
  mutable std::mutex mutex_;
  bool developerMode_ = false;
  Values defaults_;
  std::optional<Values> fetched_;  // waiting for activation
  Values active_;
  RemoteConfigInfo info_;

  // Main thread.
  std::shared_ptr<engine::UrlRequest> request_;
  std::function<void(FetchOutcome)> runningOnEnd_;
  std::vector<std::thread> answers_;
};

}  // namespace platform
