#pragma once
// How the last remote-configuration fetch went, and how a fetch task ended.
#include <cstdint>

namespace platform {

enum class LastFetchStatus : std::int32_t { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason : std::int32_t { Invalid = 0, Throttled = 1, Error = 2 };
// A fetch task ends cancelled (the client went away), faulted (no answer from the server) or
// completed (the status then says what came of it).
enum class FetchOutcome { Cancelled, Faulted, Completed };

struct RemoteConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;  // no fetch yet: failure, reason invalid
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  std::int64_t throttledEndTimeMs = 0;  // milliseconds since 1970-01-01 UTC; 0: not throttled
  std::int64_t fetchTimeMs = 0;         // of the values last fetched; 0: never
};

}  // namespace platform
