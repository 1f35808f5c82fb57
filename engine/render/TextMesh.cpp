#include "engine/render/TextMesh.h"

#include "engine/core/App.h"
#include "engine/render/Window.h"
#include "engine/scene/Transform.h"

namespace engine {

void TextMesh::LateUpdate() {
  if (text.empty() || color.a <= 0) return;
  App* app = App::Current();
  auto* window = app ? app->GetSubsystem<Window>() : nullptr;
  if (!window || !window->Ok()) return;
  const Transform& t = GetTransform();
  const float scale = std::abs(t.LossyScale().y);
  if (scale <= 0) return;
  window->GetPainter().DrawText({.text = text,
                                 .position = t.Position().xy(),
                                 .size = size * scale,
                                 .color = color,
                                 .align = align,
                                 .anchor = anchor,
                                 .outline = outline * scale,
                                 .outlineColor = outlineColor.WithAlpha(outlineColor.a * color.a),
                                 .font = font},
                                {.space = DrawSpace::World, .layer = sortingLayer, .order = sortingOrder});
}

}  // namespace engine
