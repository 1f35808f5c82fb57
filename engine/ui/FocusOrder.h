#pragma once
// Where keyboard and pad focus goes, worked out from where the widgets stand on the canvas.
//
// Reading order: rows from the top, left to right within a row (a widget whose middle lies
// within the height of a row's first widget belongs to that row). The widgets of one scroll
// list stay together, in their own reading order, placed where the list stands among the
// others; so Tab walks into a list, through it (shown or scrolled away) and out again.
//
// A direction (arrow keys, d-pad) goes to the nearest widget that way, favouring those in
// line. From outside a list only its shown widgets count; inside a list all of its own do
// (the list then scrolls to the one chosen). Left and right stay within the row, and past
// its ends go on in reading order; up and down stop at the last row; Next and Previous go
// round.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/render/DrawTypes.h"

namespace engine {

struct FocusSpot {
  CanvasRect rect;      // the widget on the canvas (in a list: where it is, shown or not)
  int list = -1;        // the scroll list it belongs to, -1 for none
  CanvasRect listView;  // that list's viewport
  bool shown = true;    // inside its list's viewport
};

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

// The indexes of `spots` in reading order.
[[nodiscard]] std::vector<std::size_t> ReadingOrder(std::span<const FocusSpot> spots);

// Where focus goes from spot `from` by `move`: an index of `spots`, or `from` when there is
// nothing that way.
[[nodiscard]] std::size_t MoveFocus(std::span<const FocusSpot> spots, std::size_t from, FocusMove move);

}  // namespace engine
