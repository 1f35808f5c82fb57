#include "engine/render/PictureWorker.h"

#include "engine/render/PictureRaster.h"

#include <algorithm>
#include <cmath>

namespace engine {

PictureWorker::PictureWorker() : thread_([this](std::stop_token stop) { Run(stop); }) {}

PictureWorker::~PictureWorker() {
  thread_.request_stop();
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PictureWorker::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

std::optional<PictureWorker::Result> PictureWorker::Take() {
  std::lock_guard lock(mutex_);
  if (done_.empty()) return std::nullopt;
  Result result = std::move(done_.front());
  done_.pop_front();
  doneBytes_ -= BytesOf(result);
  wake_.notify_one();  // the worker may have paused for room
  return result;
}

void PictureWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return (queue_.empty() && !running_) || Full(); });
}

std::size_t PictureWorker::Outstanding() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + (running_ ? 1 : 0) + done_.size();
}

bool PictureWorker::Busy(const std::string& file) const {
  std::lock_guard lock(mutex_);
  return BusyWith(file);
}

bool PictureWorker::BusyWith(const std::string& file) const {
  if (running_ && running_->file == file) return true;
  for (const Job& job : queue_) {
    if (job.file == file) return true;
  }
  return false;
}

void PictureWorker::WaitFor(const std::string& file) {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return !BusyWith(file) || Full(); });
}

std::size_t PictureWorker::BytesOf(const Result& result) {
  return result.surface ? static_cast<std::size_t>(result.surface->pitch) * static_cast<std::size_t>(result.surface->h) : 0;
}

bool PictureWorker::Full() const { return doneBytes_ > kHeldBytes; }

void PictureWorker::Run(std::stop_token stop) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, stop, [this] { return !queue_.empty() && !Full(); });
      if (stop.stop_requested()) return;
      job = std::move(queue_.front());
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
      if (width <= 0) width = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * n.x / n.y)));
      if (height <= 0) height = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * n.y / n.x)));
    }
    PictureRaster raster = RasterisePicture(job.file, width, height);
    if (!result.naturalSize && raster.surface && (!IsSvgFile(job.file) || (width <= 0 && height <= 0))) {
      result.naturalSize = Vec2{static_cast<float>(raster.surface->w), static_cast<float>(raster.surface->h)};
    }
    result.job = std::move(job);
    result.surface = std::move(raster.surface);
    result.opaque = raster.opaque;
    result.error = std::move(raster.error);
    {
      std::lock_guard lock(mutex_);
      running_.reset();
      doneBytes_ += BytesOf(result);
      done_.push_back(std::move(result));
      if (queue_.empty() || Full()) idle_.notify_all();
      finished_.notify_all();
    }
  }
}

}  // namespace engine
