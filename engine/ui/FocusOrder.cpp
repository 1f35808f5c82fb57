/*
 * Works out focus order and movement from rectangles alone, with no state between calls.
 * ReadingOrder groups each scroll list into one unit, sorts the units into rows, then sorts the
 * members inside each unit the same way. MoveFocus follows that order for Next and Previous,
 * scores candidates by distance for the four directions, and falls back to the order when Left or
 * Right finds nothing.
 */
#include "engine/ui/FocusOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace engine {
namespace {

float MiddleX(const CanvasRect& r) { return r.x + r.width / 2; }
float MiddleY(const CanvasRect& r) { return r.y + r.height / 2; }

// Sorts `items` (anything with a rect) into rows from the top, left to right in a row.
template <class Item, class RectOf>
void SortByRows(std::vector<Item>& items, RectOf rectOf) {
  std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return rectOf(a).y < rectOf(b).y; });
  std::vector<Item> sorted;
  sorted.reserve(items.size());
  for (std::size_t start = 0; start < items.size();) {
    // The row is measured against its first item, not the previous one, so a staircase of widgets
    // does not merge into one row. With a first item at y 0 and height 40, a middle at 35 joins
    // and a middle at 50 starts the next row.
    const CanvasRect& first = rectOf(items[start]);
    std::size_t end = start + 1;
    while (end < items.size() && MiddleY(rectOf(items[end])) <= first.y + first.height) ++end;
    std::vector<Item> row(items.begin() + static_cast<long>(start), items.begin() + static_cast<long>(end));
    std::stable_sort(row.begin(), row.end(), [&](const Item& a, const Item& b) { return rectOf(a).x < rectOf(b).x; });
    sorted.insert(sorted.end(), row.begin(), row.end());
    start = end;
  }
  items = std::move(sorted);
}

// Half the taller height is the limit: with heights 40 and 60 the middles must be less than 30
// apart.
bool SameRow(const CanvasRect& a, const CanvasRect& b) {
  return std::abs(MiddleY(a) - MiddleY(b)) < std::max(a.height, b.height) / 2;
}

}  // namespace

std::vector<std::size_t> ReadingOrder(std::span<const FocusSpot> spots) {
  // The units placed in reading order: a widget outside any list, or a whole list.
  struct Unit {
    CanvasRect place;
    std::vector<std::size_t> members;
  };
  std::vector<Unit> units;
  std::map<int, std::size_t> listUnit;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    if (spots[i].list < 0) {
      units.push_back({spots[i].rect, {i}});
      continue;
    }
    // `units.size()` is the index the new unit is about to get; for a list already known it is
    // ignored and the stored index is used.
    const auto [it, added] = listUnit.try_emplace(spots[i].list, units.size());
    if (added) units.push_back({spots[i].listView, {}});
    units[it->second].members.push_back(i);
  }
  SortByRows(units, [](const Unit& u) -> const CanvasRect& { return u.place; });
  std::vector<std::size_t> order;
  order.reserve(spots.size());
  for (Unit& unit : units) {
    SortByRows(unit.members, [&](std::size_t i) -> const CanvasRect& { return spots[i].rect; });
    order.insert(order.end(), unit.members.begin(), unit.members.end());
  }
  return order;
}

std::size_t MoveFocus(std::span<const FocusSpot> spots, std::size_t from, FocusMove move) {
  // Also covers an empty `spots`, so the modulo below never divides by zero.
  if (from >= spots.size()) return from;
  const std::vector<std::size_t> order = ReadingOrder(spots);
  const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), from) - order.begin());
  const std::size_t n = order.size();
  if (move == FocusMove::Next) return order[(at + 1) % n];
  // Adding `n` first keeps the unsigned value from wrapping: with 5 spots, position 0 goes to 4.
  if (move == FocusMove::Previous) return order[(at + n - 1) % n];

  const FocusSpot& origin = spots[from];
  const bool horizontal = move == FocusMove::Left || move == FocusMove::Right;
  // y grows downwards, so Down and Right are positive, and `along` is positive for a widget lying
  // the way of the move.
  const float sign = (move == FocusMove::Down || move == FocusMove::Right) ? 1.0f : -1.0f;
  std::size_t best = from;
  float bestScore = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const FocusSpot& spot = spots[i];
    if (i == from) continue;
    // Another list's widgets count only where they show.
    if (spot.list >= 0 && spot.list != origin.list && !spot.shown) continue;
    if (horizontal && !SameRow(origin.rect, spot.rect)) continue;
    const float dx = MiddleX(spot.rect) - MiddleX(origin.rect);
    const float dy = MiddleY(spot.rect) - MiddleY(origin.rect);
    const float along = (horizontal ? dx : dy) * sign;
    const float across = std::abs(horizontal ? dy : dx);
    // Skips widgets behind the origin or level with it, with one unit of slack for rounding.
    if (along <= 1) continue;
    // Twice the sideways distance: the widget in line wins over a nearer one off to a side.
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  // Up and Down stay put when nothing lies that way.
  if (best != from || !horizontal) return best;
  // Past the row's end left and right go on in reading order.
  if (move == FocusMove::Right) return at + 1 < n ? order[at + 1] : from;
  return at > 0 ? order[at - 1] : from;
}

}  // namespace engine
