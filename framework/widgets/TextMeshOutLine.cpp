/*
 * Keeps the copies of one text in step; links that give no mesh are skipped, and an empty list
 * makes each method do nothing.
 */
#include "framework/widgets/TextMeshOutLine.h"

#include "engine/scene/CloneMap.h"

void TextMeshOutLine::Set(const std::string& text) {
  for (const auto& mesh : textmeshs) {
    if (engine::TextMesh* m = mesh.Get()) m->text = text;
  }
}

void TextMeshOutLine::SetMain() {
  if (!textmeshs.empty()) {
    if (engine::TextMesh* main = textmeshs.front().Get()) main->color = ColorForMain;
  }
}

void TextMeshOutLine::OnCloned(const engine::CloneMap& map) {
  for (auto& mesh : textmeshs) mesh = map.Map(mesh);
}
