/*
 * Fetches configuration values over HTTP, keeps the last good set in the settings store, and
 * answers lookups from activated values before defaults. FetchAsync picks one of several endings:
 * another fetch running, throttled, cached, no URL, or a real request that ends in OnRequestDone.
 * Each ending becomes an Answer passed to AnswerOnWorker, whose thread stores it under mutex_ and
 * then calls the caller's function. Fetched values wait in fetched_ until ActivateFetched moves
 * them to active_. request_, runningOnEnd_ and answers_ are used without the lock and belong to
 * the main thread.
 */
#include "platform/services/RemoteConfigClient.h"

#include <chrono>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace platform {
namespace {

using nlohmann::ordered_json;

constexpr long kTooManyRequests = 429;

// Wall-clock time, because the fetch time is stored and compared again in later runs, where a
// steady clock's readings would mean nothing.
std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Writes every value as a JSON string, so Parse gives back the same text: a fetched 2.50 or true
// is not interpreted a second time.
std::string ValuesJson(const RemoteConfigClient::Values& values) {
  ordered_json object = ordered_json::object();
  for (const auto& [key, value] : values) object[key] = value;
  return object.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace

RemoteConfigClient::RemoteConfigClient(RemoteConfigSettings settings) : settings_(std::move(settings)) {}

// A running fetch is released and its caller told Cancelled, with the status set to failure. The
// worker threads use this object, and destroying a std::thread that is still joinable ends the
// program, so all are joined. The caller's function has therefore returned before the destructor
// does.
RemoteConfigClient::~RemoteConfigClient() {
  if (request_) {
    request_->Release();
    request_.reset();
    Answer cancelled{.outcome = FetchOutcome::Cancelled};
    cancelled.info = Info();
    cancelled.info.lastFetchStatus = LastFetchStatus::Failure;
    cancelled.info.lastFetchFailureReason = FetchFailureReason::Error;
    AnswerOnWorker(std::move(cancelled), std::move(runningOnEnd_));
  }
  for (std::thread& answer : answers_) answer.join();
}

void RemoteConfigClient::SetDeveloperMode(bool enabled) {
  std::lock_guard lock(mutex_);
  developerMode_ = enabled;
}

bool RemoteConfigClient::DeveloperMode() const {
  std::lock_guard lock(mutex_);
  return developerMode_;
}

void RemoteConfigClient::SetDefaults(Values defaults) {
  std::lock_guard lock(mutex_);
  defaults_ = std::move(defaults);
}

RemoteConfigInfo RemoteConfigClient::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

// Replaces the whole active set rather than merging: a key absent from the new values falls back
// to its default. A second call returns false until another answer brings values.
bool RemoteConfigClient::ActivateFetched() {
  std::lock_guard lock(mutex_);
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  fetched_.reset();
  return true;
}

// Active values hide defaults of the same name. An unknown key gives an empty text with source
// Static.
RemoteConfigValue RemoteConfigClient::GetValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  for (const auto& [name, value] : active_) {
    if (name == key) return RemoteConfigValue(value, RemoteConfigValue::Source::Remote);
  }
  for (const auto& [name, value] : defaults_) {
    if (name == key) return RemoteConfigValue(value, RemoteConfigValue::Source::Default);
  }
  return {};
}

std::vector<std::string> RemoteConfigClient::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  const auto add = [&keys](const std::string& key) {
    for (const std::string& known : keys) {
      if (known == key) return;
    }
    keys.push_back(key);
  };
  for (const auto& entry : defaults_) add(entry.first);
  for (const auto& entry : active_) add(entry.first);
  return keys;
}

// Clears `values` first, so nothing from an earlier call remains on failure. Strings are taken
// without their quotes, other values as JSON text: true becomes "true" and [1, 2] becomes "[1,2]".
bool RemoteConfigClient::Parse(std::string_view text, Values& values, std::string& error) {
  values.clear();
  const ordered_json parsed = ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!parsed.is_object()) {
    error = engine::Concat("a JSON object of values was expected, not ", parsed.type_name());
    return false;
  }
  for (const auto& [key, value] : parsed.items()) {
    if (value.is_null()) continue;
    if (value.is_string()) {
      values.emplace_back(key, value.get<std::string>());
    } else {
      values.emplace_back(key, value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
    }
  }
  return true;
}

// Turns the stored values into a successful answer when they are recent enough, or gives nullopt
// so that FetchAsync goes on to the server. The answer carries them as fetched, so they need
// activation like downloaded ones.
std::optional<RemoteConfigClient::Answer> RemoteConfigClient::FromCache(double cacheExpirySeconds,
                                                                         std::int64_t nowMs) const {
  engine::SettingsStore* cache = Cache();
  // Written as a negated comparison so that NaN is refused along with zero and negative expiries.
  if (!cache || !(cacheExpirySeconds > 0)) return std::nullopt;
  const std::string time = cache->GetString(kCachedTimeKey);
  char* end = nullptr;
  const long long fetchedMs = std::strtoll(time.c_str(), &end, 10);
  // The whole text has to be a positive number. A time later than now, as after the clock was set
  // back, is refused too; otherwise the age below would be negative and the values would pass as
  // fresh.
  if (time.empty() || *end != '\0' || fetchedMs <= 0 || fetchedMs > nowMs) return std::nullopt;
  // With an expiry of 60 seconds, values 59,999 ms old are used and values 60,000 ms old are not.
  if (static_cast<double>(nowMs - fetchedMs) >= cacheExpirySeconds * 1000) return std::nullopt;
  Values cached;
  std::string error;
  if (!Parse(cache->GetString(kCachedValuesKey), cached, error)) return std::nullopt;
  Answer answer{.outcome = FetchOutcome::Completed, .fetched = std::move(cached)};
  answer.info = Info();
  answer.info.lastFetchStatus = LastFetchStatus::Success;
  answer.info.fetchTimeMs = fetchedMs;
  return answer;
}

// The order of the tests matters. The throttle comes before the cache, so while it lasts even
// fresh cached values are not handed out; the cache comes before the URL test, so it can answer
// with no URL set. `onEnd` may be empty and otherwise runs on a worker thread.
void RemoteConfigClient::FetchAsync(double cacheExpirySeconds, std::function<void(FetchOutcome)> onEnd) {
  if (request_) {
    // One fetch at a time: this one ends at once, and the status still says pending.
    Answer pending{.outcome = FetchOutcome::Completed};
    pending.info = Info();
    AnswerOnWorker(std::move(pending), std::move(onEnd));
    return;
  }
  const std::int64_t now = NowMs();
  RemoteConfigInfo info = Info();
  if (info.throttledEndTimeMs > now) {
    info.lastFetchStatus = LastFetchStatus::Failure;
    info.lastFetchFailureReason = FetchFailureReason::Throttled;
    AnswerOnWorker(Answer{.outcome = FetchOutcome::Completed, .info = info}, std::move(onEnd));
    return;
  }
  if (std::optional<Answer> cached = FromCache(cacheExpirySeconds, now)) {
    AnswerOnWorker(std::move(*cached), std::move(onEnd));
    return;
  }
  if (settings_.url.empty()) {
    info.lastFetchStatus = LastFetchStatus::Failure;
    info.lastFetchFailureReason = FetchFailureReason::Error;
    AnswerOnWorker(Answer{.outcome = FetchOutcome::Faulted, .info = info}, std::move(onEnd));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    info_.lastFetchStatus = LastFetchStatus::Pending;
  }
  // Held in a member rather than in the request's callback, so the destructor can still reach it
  // and report Cancelled.
  runningOnEnd_ = std::move(onEnd);
  request_ = engine::UrlRequest::Get(settings_.url, settings_.request);
  request_->OnDone([this](engine::UrlRequest& request) { OnRequestDone(request, std::move(runningOnEnd_)); });
}

// The answer starts as a failure with reason Error, and each branch changes only what differs. A
// file that does not parse thus ends as completed with that failure.
void RemoteConfigClient::OnRequestDone(engine::UrlRequest& request, std::function<void(FetchOutcome)> onEnd) {
  const std::int64_t now = NowMs();
  Answer answer{.outcome = FetchOutcome::Completed};
  answer.info = Info();
  answer.info.lastFetchStatus = LastFetchStatus::Failure;
  answer.info.lastFetchFailureReason = FetchFailureReason::Error;
  if (request.isError() && request.status() == kTooManyRequests) {
    answer.info.lastFetchFailureReason = FetchFailureReason::Throttled;
    // With 60 seconds this is now + 60000 ms. FetchAsync answers as throttled until that time is
    // reached.
    answer.info.throttledEndTimeMs = now + static_cast<std::int64_t>(settings_.throttleSeconds * 1000);
  } else if (request.isError()) {
    // An answer with an error status completes; no whole answer at all is a fault.
    if (request.status() < 400) answer.outcome = FetchOutcome::Faulted;
    engine::Log::Warning("Remote configuration: fetch failed (", request.error(), ")");
  } else {
    Values values;
    std::string error;
    if (Parse(request.text(), values, error)) {
      answer.info.lastFetchStatus = LastFetchStatus::Success;
      // Replaces the Error set above, which would otherwise stay next to a Success status.
      answer.info.lastFetchFailureReason = FetchFailureReason::Invalid;
      answer.info.fetchTimeMs = now;
      // Has to come before the move below, which empties `values`.
      KeepInCache(values, now);
      answer.fetched = std::move(values);
    } else {
      engine::Log::Warning("Remote configuration: the fetched file is unusable (", error, ")");
    }
  }
  // Cleared once the response has been read, so the next FetchAsync is not answered as pending.
  request_.reset();
  AnswerOnWorker(std::move(answer), std::move(onEnd));
}

void RemoteConfigClient::KeepInCache(const Values& values, std::int64_t fetchTimeMs) const {
  engine::SettingsStore* cache = Cache();
  if (!cache) return;
  cache->SetString(kCachedValuesKey, ValuesJson(values));
  cache->SetString(kCachedTimeKey, std::to_string(fetchTimeMs));
  cache->Save();
}

// Joining keeps answers in order: a status copied for an earlier call cannot overwrite a later
// result. It also blocks the main thread until the previous `onEnd` returns. `onEnd` must not call
// FetchAsync itself, as its thread would then try to join itself.
void RemoteConfigClient::AnswerOnWorker(Answer answer, std::function<void(FetchOutcome)> onEnd) {
  // Earlier answers are short: let them finish first.
  for (std::thread& earlier : answers_) earlier.join();
  answers_.clear();
  // A simulated frame waits for the answer to be handed over (see BackgroundWork).
  answers_.emplace_back([this, answer = std::move(answer), onEnd = std::move(onEnd),
                         ticket = engine::BackgroundWork::Begin()]() mutable {
    {
      // The lock ends with this block, before `onEnd` runs, so that function may call Info or
      // GetValue, which take the same non-recursive mutex.
      std::lock_guard lock(mutex_);
      info_ = answer.info;
      // An answer without values leaves earlier ones waiting for activation.
      if (answer.fetched) fetched_ = *answer.fetched;
    }
    if (onEnd) onEnd(answer.outcome);
    ticket.Done();
  });
}

}  // namespace platform
