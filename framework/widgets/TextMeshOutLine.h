#pragma once
// An outlined world text made of copies: the first text mesh is the main text, the others
// are its offset outline copies (placed and coloured at design time).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class TextMeshOutLine : public engine::Component {
 public:
  std::vector<engine::Color> Colors;
  engine::Color ColorForMain;
  std::vector<engine::Ref<engine::TextMesh>> textmeshs;
  float gapz = 0;
  float gap = 0;

  TextMeshOutLine() = default;
  TextMeshOutLine(const TextMeshOutLine&) = default;

  // Writes `text` into every copy.
  void Set(const std::string& text);
  // Colours the main text.
  void SetMain();

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};
