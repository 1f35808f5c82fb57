#pragma once
// A multicast callback without arguments: the provider's events and the helper's completion
// callbacks. Handlers are added and removed by id; Set replaces them all with one (an ad
// request replaces its completion callbacks whole). Invoking one without handlers does
// nothing. Handlers may add, remove or replace handlers while it is being invoked: the
// invocation runs the handlers present when it began.
#include <functional>
#include <utility>
#include <vector>

namespace Orbrook::Utils {

class AdCallback {
 public:
  using Handler = std::function<void()>;

  AdCallback() = default;
  AdCallback(Handler handler) { Set(std::move(handler)); }  // NOLINT: a plain callback converts

  // Returns an id for Remove; an empty handler is not added (id 0).
  int Add(Handler handler) {
    if (!handler) return 0;
    handlers_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  void Remove(int id) { std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; }); }
  // Replaces every handler with `handler` (none when it is empty).
  void Set(Handler handler) {
    handlers_.clear();
    Add(std::move(handler));
  }
  void Clear() { handlers_.clear(); }

  [[nodiscard]] bool IsSet() const { return !handlers_.empty(); }
  explicit operator bool() const { return IsSet(); }
  [[nodiscard]] std::size_t Count() const { return handlers_.size(); }

  void Invoke() const {
    const std::vector<Entry> current = handlers_;
    for (const Entry& entry : current) entry.handler();
  }
  void operator()() const { Invoke(); }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int lastId_ = 0;
};

}  // namespace Orbrook::Utils
