/*
 * Runs curl transfers on a thread of its own and passes them between that thread and its callers
 * through three lists guarded by mutex_. Add and Cancel fill added_ and cancelled_, Run swaps both
 * out once per round, and TakeFinished empties finished_, which Run fills, as does Add for a
 * transfer without a handle. While the thread lives, Run alone drives multi_; other threads touch
 * it just through Wake.
 */
#include "engine/net/NetWorker.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/NetTransfer.h"

namespace engine {
namespace {

// libcurl's global set-up, once per process and never undone (cleaning up while another
// library may still use curl or OpenSSL is not safe).
bool CurlReady() {
  // The initialiser of a static local runs once even when threads race here, so a failure is
  // logged once and stays the answer for the rest of the process.
  static const bool ready = [] {
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) Log::Error("Net: libcurl did not start: ", curl_easy_strerror(code));
    return code == CURLE_OK;
  }();
  return ready;
}

constexpr int kIdlePollMillis = 1000;

}  // namespace

std::shared_ptr<NetWorker> NetWorker::Shared() {
  if (!CurlReady()) return nullptr;
  static std::mutex mutex;
  // Runs until the process exits (or until the last request still holding it is gone).
  static std::shared_ptr<NetWorker> shared;
  std::lock_guard lock(mutex);
  if (!shared) {
    auto worker = std::make_shared<NetWorker>();
    // A worker without a multi handle is not stored, so the next call tries again.
    if (worker->multi_ == nullptr) return nullptr;
    shared = std::move(worker);
  }
  return shared;
}

NetWorker::NetWorker() {
  multi_ = curl_multi_init();
  if (multi_ == nullptr) {
    Log::Error("Net: could not create the transfer queue");
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

NetWorker::~NetWorker() {
  if (multi_ == nullptr) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // A wakeup sent while nobody polls ends the next poll at once, so the flag is seen even if Run
  // is between its check and the poll.
  Wake();
  thread_.join();
  // Only after the join is it certain that Run no longer uses the handle.
  curl_multi_cleanup(multi_);
}

void NetWorker::Add(std::shared_ptr<NetTransfer> transfer) {
  const bool failed = transfer->Handle() == nullptr;
  {
    std::lock_guard lock(mutex_);
    if (failed) finished_.push_back(transfer);
    else added_.push_back(transfer);
  }
  if (failed) transfer->ReleaseTicket();
  Wake();
}

void NetWorker::Cancel(const std::shared_ptr<NetTransfer>& transfer) {
  transfer->Cancel();
  transfer->ReleaseTicket();  // nobody waits for an outcome that is dropped
  {
    std::lock_guard lock(mutex_);
    std::erase(finished_, transfer);
    // The transfer may be waiting in added_, be in running_ or be in neither: Run skips cancelled
    // ones when adding and ignores an erase that finds nothing.
    cancelled_.push_back(transfer);
  }
  Wake();
}

void NetWorker::Forget(const std::shared_ptr<NetTransfer>& transfer) {
  std::lock_guard lock(mutex_);
  std::erase(finished_, transfer);
}

std::vector<std::shared_ptr<NetTransfer>> NetWorker::TakeFinished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

void NetWorker::Wake() { curl_multi_wakeup(multi_); }

void NetWorker::Run() {
  for (;;) {
    std::vector<std::shared_ptr<NetTransfer>> added;
    std::vector<std::shared_ptr<NetTransfer>> cancelled;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      added.swap(added_);
      cancelled.swap(cancelled_);
    }
    for (auto& transfer : added) {
      if (transfer->Cancelled()) continue;
      const CURLMcode code = curl_multi_add_handle(multi_, transfer->Handle());
      if (code != CURLM_OK) {
        transfer->Fail(Concat("Could not start the request: ", curl_multi_strerror(code)));
        {
          std::lock_guard lock(mutex_);
          finished_.push_back(transfer);
        }
        transfer->ReleaseTicket();
        continue;
      }
      running_.emplace(transfer->Handle(), std::move(transfer));
    }
    for (const auto& transfer : cancelled) {
      if (running_.erase(transfer->Handle()) > 0) curl_multi_remove_handle(multi_, transfer->Handle());
    }

    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      const auto it = running_.find(message->easy_handle);
      if (it == running_.end()) continue;
      std::shared_ptr<NetTransfer> transfer = std::move(it->second);
      running_.erase(it);
      const CURLcode result = message->data.result;  // read before the handle is removed
      curl_multi_remove_handle(multi_, transfer->Handle());
      if (transfer->Cancelled()) continue;
      transfer->Complete(result);
      {
        std::lock_guard lock(mutex_);
        finished_.push_back(transfer);
      }
      transfer->ReleaseTicket();  // after it is in the list the next frame's poll takes
    }
    curl_multi_poll(multi_, nullptr, 0, kIdlePollMillis, nullptr);
  }
  // Handles leave the multi handle before running_ lets go of their transfers and before the
  // destructor cleans up multi_.
  for (const auto& [easy, transfer] : running_) curl_multi_remove_handle(multi_, easy);
  running_.clear();
}

}  // namespace engine
