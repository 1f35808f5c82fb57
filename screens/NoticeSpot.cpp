/*
 * Works out where a notice may go: a spot reports its own rect in canvas coordinates, and Top
 * ranks the spots found in the world by the sort order of their canvas.
 */
#include "screens/NoticeSpot.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

float NoticeSpot::CanvasY() const {
  const engine::CanvasRect rect = engine::RectTransform::FrameOf(GetGameObject()).CanvasRectangle();
  return rect.y + rect.height / 2;
}

float NoticeSpot::Width() const { return engine::RectTransform::FrameOf(GetGameObject()).CanvasRectangle().width; }

int NoticeSpot::SortOrder() const {
  // The walk starts at the spot's own object, so the nearest canvas above it decides, and 0 stands
  // for no canvas at all.
  for (const engine::GameObject* object = &GetGameObject(); object; object = object->Parent()) {
    if (const auto* canvas = object->GetComponent<engine::Canvas>()) return canvas->sortOrder;
  }
  return 0;
}

const NoticeSpot* NoticeSpot::Top(const engine::World& world) {
  const NoticeSpot* top = nullptr;
  for (const NoticeSpot* spot : world.FindObjectsOfType<NoticeSpot>()) {
    // Strictly greater, so on equal sort orders the spot found first stays.
    if (!top || spot->SortOrder() > top->SortOrder()) top = spot;
  }
  return top;
}
