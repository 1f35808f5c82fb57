#pragma once
// The sound every clicking button plays, when the scene offers one in its services; without
// one buttons click silently.
namespace engine {

class ClickSound {
 public:
  virtual ~ClickSound() = default;
  virtual void Play() = 0;
};

}  // namespace engine
