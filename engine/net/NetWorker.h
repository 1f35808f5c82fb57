#pragma once
// The engine's network thread: one curl multi handle that runs every transfer, sleeping in
// curl_multi_poll until a socket is ready, a transfer is added or cancelled, or it is told to
// stop. Finished transfers wait in a list the main thread takes each frame.
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

namespace engine {

class NetTransfer;

class NetWorker {
 public:
  // The process's worker, started on first use; requests hold it so it outlives them.
  // Null when libcurl could not start (logged once).
  [[nodiscard]] static std::shared_ptr<NetWorker> Shared();

  NetWorker();  // use Shared()
  ~NetWorker();
  NetWorker(const NetWorker&) = delete;
  NetWorker& operator=(const NetWorker&) = delete;

  // Starts running `transfer`; one without a handle goes straight to the finished list.
  void Add(std::shared_ptr<NetTransfer> transfer);
  // Stops a running transfer; its outcome is never reported.
  void Cancel(const std::shared_ptr<NetTransfer>& transfer);
  // Drops a finished transfer from the finished list (its request took the outcome itself).
  void Forget(const std::shared_ptr<NetTransfer>& transfer);
  // The transfers that finished since the last call, oldest first.
  [[nodiscard]] std::vector<std::shared_ptr<NetTransfer>> TakeFinished();

 private:
  void Run();
  void Wake();

  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<std::shared_ptr<NetTransfer>> added_;
  std::vector<std::shared_ptr<NetTransfer>> cancelled_;
  std::vector<std::shared_ptr<NetTransfer>> finished_;
  bool stopping_ = false;
  // Worker thread only: the transfers whose handles are in the multi handle.
  std::map<CURL*, std::shared_ptr<NetTransfer>> running_;
  std::thread thread_;
};

}  // namespace engine
