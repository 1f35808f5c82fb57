/*
 * Rasterises pictures on one background thread, in the order they are posted. A job goes from
 * queue_ to running_ and ends as a result in done_, which Take hands out without blocking. mutex_
 * guards all three, while the slow rasterising runs outside it. WaitIdle and WaitFor wait for jobs
 * to finish and leave the results in done_.
 */
#include "engine/render/PictureWorker.h"

#include "engine/render/PictureRaster.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Run may start before this constructor returns, so the members it uses must be declared ahead of
// thread_.
PictureWorker::PictureWorker() : thread_([this](std::stop_token stop) { Run(stop); }) {}

// The join waits for the picture in progress; jobs still queued are dropped without a result.
PictureWorker::~PictureWorker() {
  thread_.request_stop();
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PictureWorker::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(job), BackgroundWork::Begin()});
  }
  wake_.notify_one();
}

std::optional<PictureWorker::Result> PictureWorker::Take() {
  std::lock_guard lock(mutex_);
  if (done_.empty()) return std::nullopt;
  Result result = std::move(done_.front());
  done_.pop_front();
  return result;
}

void PictureWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !running_; });
}

std::size_t PictureWorker::Outstanding() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + (running_ ? 1 : 0) + done_.size();
}

bool PictureWorker::Busy(const std::string& file) const {
  std::lock_guard lock(mutex_);
  return BusyWith(file);
}

// The caller must hold mutex_. Sizes are not compared, so a job for this file at any size counts.
bool PictureWorker::BusyWith(const std::string& file) const {
  if (running_ && running_->file == file) return true;
  for (const Queued& queued : queue_) {
    if (queued.job.file == file) return true;
  }
  return false;
}

void PictureWorker::WaitFor(const std::string& file) {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return !BusyWith(file); });
}

void PictureWorker::Run(std::stop_token stop) {
  for (;;) {
    Job job;
    BackgroundWork::Ticket ticket;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, stop, [this] { return !queue_.empty(); });
      if (stop.stop_requested()) return;
      job = std::move(queue_.front().job);
      ticket = std::move(queue_.front().ticket);
      queue_.pop_front();
      running_ = job;
    }
    Result result;
    result.naturalSize = DeclaredPictureSize(job.file);
    int width = job.width;
    int height = job.height;
    if (IsSvgFile(job.file) && (width <= 0) != (height <= 0) && result.naturalSize) {
      // One side given: the other follows the picture's own aspect ratio, as drawing does.
      const Vec2 n = *result.naturalSize;
      // For a 200 x 100 picture with height 50, width becomes 50 * 200 / 100 = 100. The minimum of
      // 1 matters because 0 means a side not given.
      if (width <= 0) width = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * n.x / n.y)));
      if (height <= 0) height = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * n.y / n.x)));
    }
    PictureRaster raster = RasterisePicture(job.file, width, height);
    // An SVG rasterised at a requested size does not show its own size, so its surface counts only
    // when neither side was given.
    if (!result.naturalSize && raster.surface && (!IsSvgFile(job.file) || (width <= 0 && height <= 0))) {
      result.naturalSize = Vec2{static_cast<float>(raster.surface->w), static_cast<float>(raster.surface->h)};
    }
    result.job = std::move(job);
    result.surface = std::move(raster.surface);
    result.opaque = raster.opaque;
    result.spans = std::move(raster.spans);
    result.rowShade = std::move(raster.rowShade);
    result.error = std::move(raster.error);
    {
      // Both steps share one lock, so Outstanding never misses the job in between and the result
      // is in done_ before WaitFor can return.
      std::lock_guard lock(mutex_);
      running_.reset();
      done_.push_back(std::move(result));
      if (queue_.empty()) idle_.notify_all();
      finished_.notify_all();
    }
    ticket.Done();  // the result is there for the main thread
  }
}

}  // namespace engine
