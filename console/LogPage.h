#pragma once
// Paging through a log list newest first: page 0 holds the newest `limit` entries, page 1
// the ones before them, and so on.
namespace Fennic::GMConsole {

struct LogPage {
  int newest = -1;  // index of the page's first (newest) entry; the page is empty when < oldest
  int oldest = 0;   // index of its last (oldest) entry
  bool previous = false;  // "Previous Page" is offered
  bool next = false;      // "Next Page" is offered
  int lastPage = 0;       // the highest page "Next Page" goes to

  // The page `index` of a list of `count` entries, `limit` per page (limit above 0).
  [[nodiscard]] static LogPage Of(int count, int limit, int index);
  [[nodiscard]] int Size() const { return newest >= oldest ? newest - oldest + 1 : 0; }
};

}  // namespace Fennic::GMConsole
