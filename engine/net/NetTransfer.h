#pragma once
// One curl easy handle and what it has received. Built on the main thread, driven by the
// NetWorker's thread while it runs, and read back by the main thread once finished. The
// worker keeps it alive while the handle sits in its multi handle.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "engine/core/BackgroundWork.h"
#include "engine/net/NetSettings.h"

namespace engine {

class UrlRequest;

struct NetTransferResult {
  bool error = false;
  std::string errorText;
  long status = 0;
  std::vector<std::uint8_t> body;
};

// What a POST sends; an empty content type sends none.
struct NetTransferUpload {
  std::string body;
  std::string contentType;
};

struct NetTransferLimits {
  std::size_t maxBytes = 0;
  double stallSeconds = 1;       // no body byte for this long fails the transfer
  long connectMillis = 1;
  double totalSeconds = 0;       // the whole transfer's deadline; 0: none
  double minBytesPerSecond = 0;  // least rate over each stall window; 0: none
};

class NetTransfer {
 public:
  // With `upload` the transfer is a POST of its body to an http(s) URL; else a GET.
  NetTransfer(std::string url, const NetTransferLimits& limits, const NetSettings& settings,
              std::weak_ptr<UrlRequest> owner, const NetTransferUpload* upload = nullptr);
  ~NetTransfer();
  NetTransfer(const NetTransfer&) = delete;
  NetTransfer& operator=(const NetTransfer&) = delete;

  // The configured handle, or null when it could not be set up (the transfer is then
  // already finished with an error).
  [[nodiscard]] CURL* Handle() const { return easy_; }
  [[nodiscard]] const std::weak_ptr<UrlRequest>& Owner() const { return owner_; }

  // Worker thread: the handle completed with `code`.
  void Complete(CURLcode code);
  // Any thread: ends the transfer with an error of our own.
  void Fail(std::string text);
  // Main thread: stop as soon as possible; the outcome is dropped.
  void Cancel() { cancelled_ = true; }
  [[nodiscard]] bool Cancelled() const { return cancelled_; }

  // The frame-clock ticket the transfer holds until its outcome is in the finished list (or
  // it is cancelled); set on the main thread before the worker sees the transfer.
  void HoldTicket(BackgroundWork::Ticket ticket) {
    std::lock_guard lock(ticketMutex_);
    ticket_ = std::move(ticket);
  }
  // Any thread (the worker when it finishes, the main thread when it cancels).
  void ReleaseTicket() {
    std::lock_guard lock(ticketMutex_);
    ticket_.Done();
  }

  [[nodiscard]] bool Finished() const { return finished_; }
  [[nodiscard]] bool WaitFinished(double maxSeconds);
  // Moves the outcome out; call once, after Finished().
  [[nodiscard]] NetTransferResult TakeResult();
  [[nodiscard]] float Progress() const;

 private:
  static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
  static int OnProgress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t);
  // Worker thread: why the transfer must stop now ("" to go on), from the time limits.
  std::string CheckTimeLimits(curl_off_t downloadNow);
  void Finish(NetTransferResult result);

  bool SetUpUpload(const NetTransferUpload& upload);

  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::string uploadBody_;  // curl reads it in place while the transfer runs
  std::weak_ptr<UrlRequest> owner_;
  std::size_t maxBytes_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  std::vector<std::uint8_t> body_;  // worker thread only until finished
  bool tooLarge_ = false;
  bool outOfMemory_ = false;
  // The time limits, watched by the worker thread in the progress callback. curl's own
  // low-speed check averages over its last seconds, so a stall after a burst was caught
  // seconds late; these count from the last byte and over whole windows.
  NetTransferLimits limits_;
  std::string limitHit_;
  std::chrono::steady_clock::time_point started_{};
  std::chrono::steady_clock::time_point lastByte_{};
  std::chrono::steady_clock::time_point windowStart_{};
  curl_off_t lastBytes_ = 0;
  curl_off_t windowBytes_ = 0;
  std::atomic<bool> cancelled_ = false;
  std::atomic<curl_off_t> received_ = 0;
  std::atomic<curl_off_t> expected_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable finishedChanged_;
  std::atomic<bool> finished_ = false;
  NetTransferResult result_;
  std::mutex ticketMutex_;
  BackgroundWork::Ticket ticket_;
};

}  // namespace engine
