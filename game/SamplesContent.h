#pragma once
// GameControl's content loader: the song content loader (Samples) of the game scene.
#include "game/GameHooks.h"

class SamplesContent : public ContentHooks {
 public:
  void Load(const std::string& fileName) override;
  [[nodiscard]] bool isLoading() const override;
  [[nodiscard]] bool isSucess() const override;
  [[nodiscard]] size_t NoteCount() const override;
};
