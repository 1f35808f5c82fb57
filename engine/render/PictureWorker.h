#pragma once
// A thread that rasterises pictures for the sprite cache (engine-internal), so a frame never
// waits for an SVG. Jobs run in the order posted; their results wait until the main thread
// takes them. Each job holds a BackgroundWork ticket until its result is ready, so a
// simulated clock's next frame waits for it.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Math.h"
#include "engine/render/PictureRows.h"
#include "engine/render/PictureSpans.h"
#include "engine/render/SdlHandles.h"

namespace engine {

class PictureWorker {
 public:
  struct Job {
    std::string file;
    int width = 0;  // pixels; see RasterisePicture (0 sides follow the picture's aspect)
    int height = 0;
  };
  struct Queued {
    Job job;
    BackgroundWork::Ticket ticket;
  };
  struct Result {
    Job job;
    SurfaceHandle surface;  // null on failure
    bool opaque = false;
    std::vector<PictureSpan> spans;
    std::optional<RowShade> rowShade;
    std::string error;
    std::optional<Vec2> naturalSize;  // the picture's own size, when it could be learnt
  };

  PictureWorker();
  ~PictureWorker();
  PictureWorker(const PictureWorker&) = delete;
  PictureWorker& operator=(const PictureWorker&) = delete;

  void Post(Job job);
  // The oldest finished job, if any; never blocks.
  [[nodiscard]] std::optional<Result> Take();
  // Blocks until no job is waiting or running.
  void WaitIdle();
  // Jobs posted and not yet taken.
  [[nodiscard]] std::size_t Outstanding() const;
  // Whether a job for `file` is waiting or running.
  [[nodiscard]] bool Busy(const std::string& file) const;
  // Blocks until no job for `file` is waiting or running.
  void WaitFor(const std::string& file);

 private:
  void Run(std::stop_token stop);
  [[nodiscard]] bool BusyWith(const std::string& file) const;  // with the lock held


  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable idle_;
  std::condition_variable finished_;
  std::deque<Queued> queue_;
  std::optional<Job> running_;
  std::deque<Result> done_;
  std::jthread thread_;
};

}  // namespace engine
