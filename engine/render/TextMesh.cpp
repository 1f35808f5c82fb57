/*
 * Submits at most one world-space text draw per late update, skipping text that is empty, fully
 * transparent or scaled to nothing.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/FramePainter.h"
#include "engine/render/Painter.h"
#include "engine/scene/Transform.h"

namespace engine {

void TextMesh::LateUpdate() {
  if (text.empty() || color.a <= 0) return;
  Painter* painter = FramePainter();
  if (!painter) return;
  const Transform& t = GetTransform();
  // The magnitude keeps size and outline positive when the object is flipped.
  const float scale = std::abs(t.LossyScale().y);
  if (scale <= 0) return;
  // The outline's alpha is multiplied by the text's, so both fade together.
  painter->DrawText({.text = text,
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
