/*
 * Runs one decode on a worker thread and publishes its outcome through done_. The worker writes
 * the clip, the error and its thread id first and sets the flag last with release order, so a
 * getter that sees it through IsDone()'s acquire load can read those fields without a lock.
 */
#include "engine/audio/Mp3DecodeJob.h"

#include <system_error>

#include "engine/audio/Mp3Decoder.h"

namespace engine {

std::shared_ptr<Mp3DecodeJob> Mp3DecodeJob::Start(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                  std::string name) {
  std::shared_ptr<Mp3DecodeJob> job(new Mp3DecodeJob());
  job->bytes_ = bytes ? std::move(bytes) : std::make_shared<const std::vector<std::uint8_t>>();
  Mp3DecodeJob* self = job.get();
  job->ticket_ = BackgroundWork::Begin();
  try {
    // The job outlives its worker: the destructor stops and joins it first.
    job->worker_ = std::jthread([self, name = std::move(name)](std::stop_token stop) {
      Mp3DecodeResult result = Mp3Decoder::Open(self->bytes_, name, stop);
      self->clip_ = std::move(result.clip);
      self->error_ = std::move(result.error);
      self->decodedOn_ = std::this_thread::get_id();
      self->done_.store(true, std::memory_order_release);
      self->ticket_.Done();
    });
  } catch (const std::system_error& e) {
    // No worker was started, so the failure is published here in its place; otherwise the job
    // would never be done.
    job->error_ = std::string("MP3: no thread to decode on: ") + e.what();
    job->done_.store(true, std::memory_order_release);
    job->ticket_.Done();
  }
  return job;
}

Mp3DecodeJob::~Mp3DecodeJob() {
  if (worker_.joinable()) {
    worker_.request_stop();
    worker_.join();
  }
}

// Before done_ is set the worker may still be writing error_, so it is not read until then.
const std::string& Mp3DecodeJob::Error() const {
  static const std::string none;
  return IsDone() ? error_ : none;
}

}  // namespace engine
