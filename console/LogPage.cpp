#include "console/LogPage.h"

#include <algorithm>

namespace Fennic::GMConsole {

LogPage LogPage::Of(int count, int limit, int index) {
  LogPage page;
  const int start = count - limit * index;  // one past the page's newest entry
  page.newest = start - 1;
  page.oldest = std::max(start - limit, 0);
  page.previous = index > 0;
  page.next = start - limit > 0;
  page.lastPage = count / limit;
  return page;
}

}  // namespace Fennic::GMConsole
