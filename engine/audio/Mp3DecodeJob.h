#pragma once
// Opens an MP3 as a streamed clip on a worker thread (Mp3Decoder::Open: one decode to check
// it and learn its length, nothing of the samples kept), so a frame never waits for it. Poll
// IsDone() once per frame on the main thread, then read Clip() or Error(). Releasing the job
// before it is done cancels the decode (the destructor waits for the worker, which stops
// within one chunk).
// A simulated clock waits for the decode at the next frame (BackgroundWork).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/BackgroundWork.h"

namespace engine {

class Mp3DecodeJob {
 public:
  // The job keeps `bytes` alive until it is done.
  [[nodiscard]] static std::shared_ptr<Mp3DecodeJob> Start(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                           std::string name);
  ~Mp3DecodeJob();
  Mp3DecodeJob(const Mp3DecodeJob&) = delete;
  Mp3DecodeJob& operator=(const Mp3DecodeJob&) = delete;

  [[nodiscard]] bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // After IsDone(): the clip, or null with Error() saying why.
  [[nodiscard]] std::shared_ptr<AudioClip> Clip() const { return IsDone() ? clip_ : nullptr; }
  [[nodiscard]] const std::string& Error() const;
  // After IsDone(): the thread that decoded (never the caller's).
  [[nodiscard]] std::thread::id DecodedOn() const { return IsDone() ? decodedOn_ : std::thread::id{}; }

 private:
  Mp3DecodeJob() = default;

  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  std::shared_ptr<AudioClip> clip_;
  std::string error_;
  std::thread::id decodedOn_;
  std::atomic<bool> done_{false};
  BackgroundWork::Ticket ticket_;
  std::jthread worker_;
};

}  // namespace engine
