#pragma once
// GameControl's content loader: the song content loader (Samples) of the game scene.
#include "engine/scene/Ref.h"
#include "game/ContentHooks.h"

class Samples;

namespace app {

class SamplesContent final : public ContentHooks {
 public:
  explicit SamplesContent(Samples& samples) : samples_(&samples) {}

  void Load(const std::string& fileName) override;
  [[nodiscard]] bool isLoading() const override;
  [[nodiscard]] bool isSucess() const override;
  [[nodiscard]] std::span<const Orbrook::Data::NoteData> Notes() const override;

 private:
  engine::Ref<Samples> samples_;
};

}  // namespace app
