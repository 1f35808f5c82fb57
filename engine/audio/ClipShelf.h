#pragma once
// The clips MPEG audio requests have opened, by URL, for as long as something still holds
// them: asking for a URL again (the run's song after the same song as menu music) gets the
// same clip at once instead of a second read and decode. Main thread.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipShelf {
 public:
  // The clip opened from `url`, if something still holds it.
  [[nodiscard]] std::shared_ptr<AudioClip> Find(const std::string& url);
  void Keep(const std::string& url, const std::shared_ptr<AudioClip>& clip);

 private:
  std::map<std::string, std::weak_ptr<AudioClip>> clips_;
};

}  // namespace engine
