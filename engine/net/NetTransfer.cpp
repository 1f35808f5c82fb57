/*
 * Sets up one curl easy handle, collects the response and turns the ending into a single result.
 * While curl runs, OnWrite gathers the body and OnProgress publishes the byte counts and applies
 * the time limits; either can abort, leaving a flag or text that says why. Complete reads those to
 * choose the error or hand over the body. Complete and Fail both end in Finish, which stores the
 * first outcome and wakes WaitFinished.
 */
#include "engine/net/NetTransfer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <new>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The bundle Debian's ca-certificates package maintains.
constexpr const char* kSystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";

std::string TooLargeText(std::size_t maxBytes) { return Concat("Response larger than ", maxBytes, " bytes"); }

}  // namespace

NetTransfer::NetTransfer(std::string url, const NetTransferLimits& limits, const NetSettings& settings,
                         std::weak_ptr<UrlRequest> owner, const NetTransferUpload* upload)
    : owner_(std::move(owner)), maxBytes_(limits.maxBytes), limits_(limits) {
  easy_ = curl_easy_init();
  if (easy_ == nullptr) {
    Log::Error("Net: could not create a transfer handle");
    // Finishes the transfer at once, so a caller in WaitFinished does not block on a handle that
    // will never run.
    Fail("Could not start the request");
    return;
  }
  std::string caBundle = settings.caBundle;
  if (caBundle.empty()) {
    // With the error_code overload a failed lookup does not throw; it counts as no bundle, and
    // CURLOPT_CAINFO is then left unset.
    std::error_code ignored;
    if (std::filesystem::exists(kSystemCaBundle, ignored)) caBundle = kSystemCaBundle;
  }
  // The chain stops at the first option that fails. curl copies string options, so url and
  // caBundle may end with the constructor, but it keeps the bare pointers to this object and
  // errorBuffer_, which must therefore stay at one address. SetUpUpload has to come last because
  // it overrides the protocol and redirect options set before it.
  const bool ok =
      curl_easy_setopt(easy_, CURLOPT_URL, url.c_str()) == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_PRIVATE, this) == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_) == CURLE_OK &&
      // A file:// URL is allowed only when asked for: a server may not redirect to one.
      curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https,file") == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, settings.maxRedirects) == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
      (caBundle.empty() || curl_easy_setopt(easy_, CURLOPT_CAINFO, caBundle.c_str()) == CURLE_OK) &&
      curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMillis) == CURLE_OK &&
      // Rejects an announced size over the bound before any byte is read.
      curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes)) == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_USERAGENT, "NetSwish") == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &NetTransfer::OnWrite) == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this) == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &NetTransfer::OnProgress) == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this) == CURLE_OK &&
      curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L) == CURLE_OK && (!upload || SetUpUpload(*upload));
  if (!ok) {
    Log::Error("Net: could not configure a transfer: ", errorBuffer_);
    curl_easy_cleanup(easy_);
    // Null keeps the destructor from cleaning up the handle twice and makes Handle() report the
    // failure.
    easy_ = nullptr;
    Fail("Could not start the request");
  }
}

// The handle goes before the header list it points to. Freeing a null list does nothing.
NetTransfer::~NetTransfer() {
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  curl_slist_free_all(headers_);
}

bool NetTransfer::SetUpUpload(const NetTransferUpload& upload) {
  // Copied into the member before its address is taken below, since CURLOPT_POSTFIELDS does not
  // copy the data.
  uploadBody_ = upload.body;
  if (!upload.contentType.empty()) {
    headers_ = curl_slist_append(nullptr, ("Content-Type: " + upload.contentType).c_str());
    if (headers_ == nullptr) return false;
  }
  // A POST only goes to a server, and a redirect never turns it into a GET of another address.
  return curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
         curl_easy_setopt(easy_, CURLOPT_POST, 1L) == CURLE_OK &&
         curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(uploadBody_.size())) == CURLE_OK &&
         curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, uploadBody_.data()) == CURLE_OK &&
         (headers_ == nullptr || curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_) == CURLE_OK);
}

std::size_t NetTransfer::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<NetTransfer*>(self);
  const std::size_t bytes = size * count;
  // Returning fewer bytes than were offered makes curl abort the transfer.
  if (transfer->cancelled_) return 0;
  // Compares against the room left instead of adding sizes, so the sum cannot overflow. With a
  // bound of 100 and 90 bytes stored, 10 more fit and 11 do not. The count is of decoded bytes, so
  // a small compressed response that unpacks past the bound is stopped here too.
  if (bytes > transfer->maxBytes_ - std::min(transfer->maxBytes_, transfer->body_.size())) {
    transfer->tooLarge_ = true;
    return 0;  // aborts the transfer with CURLE_WRITE_ERROR
  }
  // No exception may unwind through libcurl's C frames.
  try {
    if (transfer->body_.empty()) {
      // One allocation when the size is announced (it is already known to fit the bound).
      curl_off_t announced = -1;
      // The length is -1 when the server did not announce one; the vector then grows as data
      // arrives.
      if (curl_easy_getinfo(transfer->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
          announced > 0 && static_cast<std::size_t>(announced) <= transfer->maxBytes_) {
        transfer->body_.reserve(static_cast<std::size_t>(announced));
      }
    }
    transfer->body_.insert(transfer->body_.end(), data, data + bytes);
  } catch (const std::bad_alloc&) {
    transfer->outOfMemory_ = true;
    return 0;
  }
  return bytes;
}

int NetTransfer::OnProgress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<NetTransfer*>(self);
  // Stored before the checks, so Progress() on another thread has the latest counts.
  transfer->expected_ = downloadTotal;
  transfer->received_ = downloadNow;
  if (transfer->cancelled_) return 1;
  transfer->limitHit_ = transfer->CheckTimeLimits(downloadNow);
  return transfer->limitHit_.empty() ? 0 : 1;  // non-zero aborts with CURLE_ABORTED_BY_CALLBACK
}

// Checks stall, then total time, then rate, and returns the text of the first limit passed.
std::string NetTransfer::CheckTimeLimits(curl_off_t downloadNow) {
  // curl calls the progress callback at least about once a second, data or not.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  const auto since = [now](Clock::time_point then) { return std::chrono::duration<double>(now - then).count(); };
  // The clocks start at the first callback, not in the constructor, so time spent waiting for the
  // worker to drive the handle does not count.
  if (started_ == Clock::time_point{}) started_ = lastByte_ = windowStart_ = now;
  if (downloadNow > lastBytes_) {
    lastBytes_ = downloadNow;
    lastByte_ = now;
  }
  if (since(lastByte_) >= limits_.stallSeconds) return Concat("No data for ", limits_.stallSeconds, " s");
  if (limits_.totalSeconds > 0 && since(started_) >= limits_.totalSeconds) {
    return Concat("Not finished after ", limits_.totalSeconds, " s");
  }
  if (limits_.minBytesPerSecond > 0 && since(windowStart_) >= limits_.stallSeconds) {
    // With a least rate of 100 bytes/s and a stallSeconds of 15, a window must bring 1500 bytes. A
    // window that passes starts a new one from the current count, so a fast beginning cannot hide
    // a slow rest.
    const double brought = static_cast<double>(downloadNow - windowBytes_);
    if (brought < limits_.minBytesPerSecond * limits_.stallSeconds) {
      return Concat("Slower than ", limits_.minBytesPerSecond, " bytes/s over ", limits_.stallSeconds, " s");
    }
    windowStart_ = now;
    windowBytes_ = downloadNow;
  }
  return {};
}

// The order of the cases matters: an abort from OnWrite reaches here as a plain write error, so
// the flags are tested before the code to give the real reason.
void NetTransfer::Complete(CURLcode code) {
  NetTransferResult result;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result.status);
  if (outOfMemory_) {
    result.error = true;
    result.errorText = "Out of memory for the response";
  } else if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = true;
    result.errorText = TooLargeText(maxBytes_);
  } else if (code == CURLE_ABORTED_BY_CALLBACK && !limitHit_.empty()) {
    result.error = true;
    result.errorText = limitHit_;
  } else if (code != CURLE_OK) {
    result.error = true;
    // The buffer holds the more detailed message but may be empty; the general text for the code
    // then stands in.
    result.errorText = errorBuffer_[0] != '\0' ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code));
  } else if (result.status >= 400) {
    result.error = true;
    result.errorText = Concat("HTTP ", result.status);
  } else {
    result.body = std::move(body_);
  }
  // Frees a partial body after an error, since the result carries a body only on success.
  body_ = {};
  Finish(std::move(result));
}

void NetTransfer::Fail(std::string text) {
  NetTransferResult result;
  result.error = true;
  result.errorText = std::move(text);
  Finish(std::move(result));
}

// The first outcome wins and later ones are dropped. The result is stored and finished_ set under
// the mutex that WaitFinished holds while testing it, so a waiter cannot miss the wake-up between
// its test and its sleep.
void NetTransfer::Finish(NetTransferResult result) {
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    result_ = std::move(result);
    finished_ = true;
  }
  finishedChanged_.notify_all();
}

bool NetTransfer::WaitFinished(double maxSeconds) {
  std::unique_lock lock(mutex_);
  const auto finished = [this] { return finished_.load(); };
  // Beyond about four months a deadline would overflow the clock: wait without one.
  if (!(maxSeconds < 1e7)) {
    // The negated comparison sends NaN here as well.
    finishedChanged_.wait(lock, finished);
    return true;
  }
  // Zero or a negative time only reports the current state; false means the time ran out first.
  return finishedChanged_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, maxSeconds)), finished);
}

NetTransferResult NetTransfer::TakeResult() {
  std::lock_guard lock(mutex_);
  return std::move(result_);
}

float NetTransfer::Progress() const {
  // Read once, so the zero check and the division use the same value while the worker updates it.
  // 50 of 200 bytes gives 0.25, and an unknown size gives 0. The two counts are stored separately
  // and may come from different callbacks, hence the clamp.
  const curl_off_t expected = expected_;
  if (expected <= 0) return 0;
  return std::clamp(static_cast<float>(static_cast<double>(received_) / static_cast<double>(expected)), 0.0f, 1.0f);
}

}  // namespace engine
