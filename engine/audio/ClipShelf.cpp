/*
 * Looks clips up by URL through weak pointers, so the map alone keeps no clip alive.
 */
#include "engine/audio/ClipShelf.h"

namespace engine {

std::shared_ptr<AudioClip> ClipShelf::Find(const std::string& url) {
  const auto it = clips_.find(url);
  if (it == clips_.end()) return nullptr;
  std::shared_ptr<AudioClip> clip = it->second.lock();
  if (!clip) clips_.erase(it);
  return clip;
}

void ClipShelf::Keep(const std::string& url, const std::shared_ptr<AudioClip>& clip) {
  // Find erases just the URL asked for; this sweep drops the other expired entries.
  std::erase_if(clips_, [](const auto& entry) { return entry.second.expired(); });
  if (clip) clips_[url] = clip;
}

}  // namespace engine
