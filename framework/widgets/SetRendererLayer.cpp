/*
 * Runs once, so renderers added below the object after Start keep their own layer and order.
 */
#include "framework/widgets/SetRendererLayer.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"

void SetRendererLayer::Start() {
  if (LayerName.empty()) return;
  for (auto* sprite : GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    sprite->sortingLayerName = LayerName;
    sprite->sortingLayer = layer;
    sprite->sortingOrder = order;
  }
  // Texts take the layer number and order; the layer name is written to sprites alone.
  for (auto* text : GetGameObject().GetComponentsInChildren<engine::TextMesh>(true)) {
    text->sortingLayer = layer;
    text->sortingOrder = order;
  }
}
