/*
 * Finds the widgets of a canvas that can take focus and keeps track of which one has it. Targets
 * walks the tree and returns a snapshot; Settle, Move and FocusOn then work on that snapshot,
 * which holds raw pointers and so should be used while the tree is unchanged. New focus goes
 * through Take, which also records the widget's place, so that Settle can pick a neighbour once
 * the widget is gone. `byDefault_` separates a focus that merely started somewhere from one that
 * was moved or set, and only the former may still be pulled to `startAt`.
 */
#include "engine/ui/FocusManager.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiPressable.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

bool Within(const GameObject& hit, const GameObject& object) { return &hit == &object || hit.IsChildOf(object); }

// Strict comparisons: rectangles that only share an edge do not overlap, so a row just below the
// viewport is not shown.
bool Overlaps(const CanvasRect& a, const CanvasRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// One pass over the tree for Targets. The two maps live as long as the pass, so list numbers and
// reachability answers do not carry over to the next.
struct Walk {
  const FocusManager::Raycast& raycast;
  std::vector<FocusManager::Target>& out;
  std::map<const ScrollView*, int> lists;
  std::map<const ScrollView*, bool> reachable;

  void Visit(GameObject& object, ScrollView* list) {
    if (!object.ActiveSelf()) return;
    // The grid places its children before their rectangles are read below; otherwise new rows
    // would be judged by old positions.
    if (auto* grid = object.GetComponent<GridLayout>(); grid && grid->IsActiveAndEnabled()) grid->Rebuild();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
      Component& component = object.ComponentAt(i);
      auto* pressable = dynamic_cast<UiPressable*>(&component);
      if (pressable && pressable->Focusable()) Consider(object, component, *pressable, list);
    }
    // The scroll view applies to the children only: a pressable on the scroll view's own object
    // belongs to the list around it, if there is one.
    ScrollView* inner = list;
    if (auto* scroll = object.GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled()) inner = scroll;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
      GameObject& child = object.Child(i);
      if (child.GetComponent<Canvas>()) continue;  // a nested canvas keeps its own focus
      Visit(child, inner);
    }
  }

  void Consider(GameObject& object, Component& component, UiPressable& pressable, ScrollView* list) {
    const CanvasRect rect = RectTransform::FrameOf(object).CanvasRectangle();
    FocusSpot spot{.rect = rect};
    if (list) {
      // Lists are numbered as they are met: the size is taken before the insertion, so the first
      // list gets 0 and a known one keeps its number.
      spot.list = lists.try_emplace(list, static_cast<int>(lists.size())).first->second;
      spot.listView = list->ViewportRect();
      spot.shown = Overlaps(rect, spot.listView);
    }
    // Only what a pointer could press: over the widget where it shows, over its list where not.
    const std::optional<Vec2> point = VisiblePoint(object);
    if (point) {
      Graphic* hit = raycast(*point);
      if (!hit || !Within(hit->GetGameObject(), object)) return;
    } else if (!list || !ListReachable(*list)) {
      return;
    }
    // A widget with no visible point does not count as shown, even if its rectangle overlaps the
    // viewport.
    if (!point) spot.shown = false;
    out.push_back({&component, &pressable, list, spot});
  }

  // Whether a pointer could reach a list (once per list and walk: most of its rows are
  // scrolled away and share the answer).
  bool ListReachable(ScrollView& list) {
    const auto known = reachable.find(&list);
    if (known != reachable.end()) return known->second;
    const std::optional<Vec2> at = VisiblePoint(list.GetGameObject());
    Graphic* hit = at ? raycast(*at) : nullptr;
    const bool yes = hit && Within(hit->GetGameObject(), list.GetGameObject());
    reachable.emplace(&list, yes);
    return yes;
  }
};

}  // namespace

std::vector<FocusManager::Target> FocusManager::Targets(const Raycast& raycast) const {
  std::vector<Target> targets;
  if (!canvas_->IsActiveAndEnabled()) return targets;
  Walk walk{raycast, targets, {}, {}};
  GameObject& root = canvas_->GetGameObject();
  for (size_t i = 0; i < root.ChildCount(); ++i) {
    if (!root.Child(i).GetComponent<Canvas>()) walk.Visit(root.Child(i), nullptr);
  }
  return targets;
}

int FocusManager::IndexOf(const std::vector<Target>& targets, const Component* component) {
  if (!component) return -1;
  for (size_t i = 0; i < targets.size(); ++i) {
    if (targets[i].component == component) return static_cast<int>(i);
  }
  return -1;
}

// Tries in turn: the current widget, the target nearest to the last one, the first target under
// `startAt`, the first in reading order. With a non-empty list it ends with the focus on one of
// `targets`, which Move relies on.
bool FocusManager::Settle(const std::vector<Target>& targets) {
  if (targets.empty()) return false;
  const GameObject* start = startAt.Get();
  const auto under = [&](size_t i) {
    const GameObject& object = targets[i].component->GetGameObject();
    return start && start->ActiveInHierarchy() && (&object == start || object.IsChildOf(*start));
  };
  if (const int at = IndexOf(targets, current_.Get()); at >= 0) {
    // A start taken before the screen filled in (a list is built a frame late) gives way to
    // the one it should have been, until the player moves.
    const bool early = byDefault_ && start && !under(static_cast<size_t>(at));
    bool betterNow = false;
    for (size_t i = 0; early && i < targets.size() && !betterNow; ++i) betterNow = under(i);
    if (!betterNow) return true;
    // Forgetting the old place skips the nearest-widget choice below, which would pick the early
    // start again.
    lastRect_.reset();
  }
  std::vector<FocusSpot> spots;
  for (const Target& t : targets) spots.push_back(t.spot);
  const std::vector<size_t> order = ReadingOrder(spots);
  size_t chosen = order.front();
  if (lastRect_) {
    // Its widget went: the nearest one takes the focus.
    const auto distance = [&](size_t i) {
      const CanvasRect& r = targets[i].spot.rect;
      const float dx = (r.x + r.width / 2) - (lastRect_->x + lastRect_->width / 2);
      const float dy = (r.y + r.height / 2) - (lastRect_->y + lastRect_->height / 2);
      return dx * dx + dy * dy;
    };
    // Compares squared distances between middles, which order the same as the distances. Going
    // through `order` gives a tie to the target that reads first.
    chosen = *std::min_element(order.begin(), order.end(), [&](size_t a, size_t b) { return distance(a) < distance(b); });
    Take(targets[chosen]);
    // This focus follows on from an earlier one, so it is not pulled to `startAt` later.
    byDefault_ = false;
    return true;
  }
  // The first round takes only shown targets under `startAt`, the second also those scrolled away.
  // If both find nothing, the front of the reading order stands.
  for (const bool needShown : {true, false}) {
    const auto it = std::find_if(order.begin(), order.end(), [&](size_t i) { return under(i) && (!needShown || targets[i].spot.shown); });
    if (it != order.end()) {
      chosen = *it;
      break;
    }
  }
  Take(targets[chosen]);
  byDefault_ = true;
  return true;
}

// Answers for the current widget alone, without walking the tree. A default focus outside an
// active `startAt` counts as lost even if a pointer could press it, so that Settle gets a chance
// to move it.
bool FocusManager::StillHolds(const Raycast& raycast) const {
  Component* current = current_.Get();
  auto* pressable = dynamic_cast<UiPressable*>(current);
  if (!pressable || !pressable->Focusable() || !canvas_->IsActiveAndEnabled()) return false;
  const GameObject& object = current->GetGameObject();
  if (const GameObject* start = startAt.Get();
      byDefault_ && start && start->ActiveInHierarchy() && &object != start && !object.IsChildOf(*start)) {
    return false;
  }
  const std::optional<Vec2> point = VisiblePoint(object);
  if (!point) return true;  // scrolled out of its list's view: still there
  Graphic* hit = raycast(*point);
  return hit && Within(hit->GetGameObject(), object);
}

// The rectangle is recorded as it was in the snapshot, before the list scrolls.
void FocusManager::Take(const Target& target) {
  current_ = target.component;
  lastRect_ = target.spot.rect;
  if (target.list) target.list->BringIntoView(target.spot.rect);
}

void FocusManager::Move(const std::vector<Target>& targets, FocusMove move) {
  if (!Settle(targets)) return;
  std::vector<FocusSpot> spots;
  for (const Target& t : targets) spots.push_back(t.spot);
  // Settle has just succeeded, so the current widget is among `targets` and the index cannot be
  // -1.
  const size_t from = static_cast<size_t>(IndexOf(targets, current_.Get()));
  Take(targets[MoveFocus(spots, from, move)]);
  byDefault_ = false;
}

// If the component is not a target, the focus stays where it was.
bool FocusManager::FocusOn(const std::vector<Target>& targets, const Component& component) {
  const int index = IndexOf(targets, &component);
  if (index < 0) return false;
  Take(targets[static_cast<size_t>(index)]);
  byDefault_ = false;
  return true;
}

void FocusManager::BringIntoView(const std::vector<Target>& targets) const {
  const int index = IndexOf(targets, current_.Get());
  if (index < 0) return;
  const Target& target = targets[static_cast<size_t>(index)];
  if (target.list) target.list->BringIntoView(target.spot.rect);
}

}  // namespace engine
