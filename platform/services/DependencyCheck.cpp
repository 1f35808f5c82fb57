#include "platform/services/DependencyCheck.h"

#include <unistd.h>

namespace platform {

DependencyCheck::~DependencyCheck() {
  for (std::thread& answer : answers_) answer.join();
}

void DependencyCheck::CheckAsync(std::function<void(bool available)> onAnswer) {
  for (std::thread& earlier : answers_) earlier.join();
  answers_.clear();
  answers_.emplace_back([dir = dataDir_, forced = forced_, onAnswer = std::move(onAnswer)] {
    const bool available = forced ? *forced : ::access(dir.c_str(), W_OK | X_OK) == 0;
    if (onAnswer) onAnswer(available);
  });
}

}  // namespace platform
