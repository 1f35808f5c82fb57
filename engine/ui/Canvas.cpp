/*
 * Ties a UI tree to the app's frame while the canvas is enabled: enabling registers it for input
 * and adds a draw hook, disabling undoes both. Drawing and hit testing go through the same tree
 * walk, so the order in which widgets are painted also settles which one a pointer hits. Without a
 * current App nothing is registered.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/App.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTree.h"
#include "engine/window/Window.h"

namespace engine {

void Canvas::OnEnable() {
  App* app = App::Current();
  if (!app) return;
  UiInput::Of(*app).Register(*this);
  // The hook holds a raw `this`, so it has to be removed before the canvas goes away.
  drawHook_ = app->AddHook(FramePhase::Draw, [this, app] {
    auto* window = app->GetSubsystem<Window>();
    if (window && window->Ok()) Draw(window->GetPainter(), window);
  });
}

void Canvas::OnDisable() {
  App* app = App::Current();
  if (!app) return;
  if (auto* input = app->GetSubsystem<UiInput>()) input->Unregister(*this);
  app->RemoveHook(drawHook_);
  drawHook_ = 0;
}

void Canvas::Draw(Painter& painter, Window* window) {
  const auto layerWith = [this](const CanvasRect& clip) {
    return DrawLayer{.space = DrawSpace::Canvas, .layer = layer, .order = sortOrder, .clip = clip};
  };
  WalkUi(GetGameObject(), {
      .enter =
          [&](const UiNode& node) {
            for (Graphic* graphic : node.parts.graphics) {
              graphic->Draw({.painter = painter, .window = window, .layer = layerWith(node.clip), .frame = node.frame});
            }
          },
      .leave =
          [&](const UiNode& node) {
            // Drawn on leaving the node, after its children, so the bars lie over the rows.
            if (ScrollView* scroll = node.parts.scroll) scroll->DrawScrollbars(painter, layerWith(node.clip));
          },
  });
}

Graphic* Canvas::Raycast(Vec2 point) {
  Graphic* hit = nullptr;  // the last one drawn wins
  WalkUi(GetGameObject(), {.enter = [&](const UiNode& node) {
    // Being inside the frame is not enough: a part cut off by the clip is not drawn and must not
    // be hit.
    if (!Contains(node.clip, point) || !Contains(node.frame.CanvasRectangle(), point)) return;
    for (Graphic* graphic : node.parts.graphics) {
      if (graphic->raycastTarget) hit = graphic;
    }
  }, .onlyAt = point});
  return hit;
}

}  // namespace engine
