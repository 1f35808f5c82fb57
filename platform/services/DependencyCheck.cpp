#include "platform/services/DependencyCheck.h"

#include <unistd.h>

#include "engine/core/BackgroundWork.h"

namespace platform {

DependencyCheck::~DependencyCheck() {
  for (std::thread& answer : answers_) answer.join();
}

void DependencyCheck::CheckAsync(std::function<void(bool available)> onAnswer) {
  for (std::thread& earlier : answers_) earlier.join();
  answers_.clear();
  // A simulated frame waits for the answer to be handed over (see BackgroundWork).
  answers_.emplace_back(
      [dir = dataDir_, forced = forced_, onAnswer = std::move(onAnswer), ticket = engine::BackgroundWork::Begin()]() mutable {
        const bool available = forced ? *forced : ::access(dir.c_str(), W_OK | X_OK) == 0;
        if (onAnswer) onAnswer(available);
        ticket.Done();
      });
}

}  // namespace platform
