#include "engine/ui/UiTree.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

void Walk(GameObject& object, const UiFrame& parentFrame, const CanvasRect& clip, const UiVisitor& visitor) {
  if (!object.ActiveInHierarchy()) return;
  if (auto* grid = object.GetComponent<GridLayout>(); grid && grid->IsActiveAndEnabled()) grid->Rebuild();
  const auto* rect = object.GetComponent<RectTransform>();
  const UiNode node{object, rect ? rect->Layout(parentFrame) : parentFrame, clip};
  visitor.enter(node);
  CanvasRect childClip = clip;
  if (const auto* scroll = object.GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled() && scroll->clipContent) {
    childClip = Intersect(clip, scroll->ViewportRect());
  }
  if (!IsEmpty(childClip) && (!visitor.onlyAt || Contains(childClip, *visitor.onlyAt))) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
      GameObject& child = object.Child(i);
      if (child.GetComponent<Canvas>()) continue;
      Walk(child, node.frame, childClip, visitor);
    }
  }
  if (visitor.leave) visitor.leave(node);
}

}  // namespace

void WalkUi(GameObject& canvasRoot, const UiVisitor& visitor) {
  if (!canvasRoot.ActiveInHierarchy()) return;
  const UiNode root{canvasRoot, UiFrame{}, kWholeCanvas};
  visitor.enter(root);
  for (size_t i = 0; i < canvasRoot.ChildCount(); ++i) {
    GameObject& child = canvasRoot.Child(i);
    if (child.GetComponent<Canvas>()) continue;
    Walk(child, root.frame, root.clip, visitor);
  }
  if (visitor.leave) visitor.leave(root);
}

}  // namespace engine
