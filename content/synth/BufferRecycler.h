#pragma once
// Keeps the big buffers of finished MIDI reads (events, event lists) for the next read on the
// same thread. A song's events take a megabyte or two; handing that memory back to the system
// after every load and faulting it in again on the next one cost more than the reading itself.
// At most kMaxBuffers buffers and kMaxBytes bytes are kept per element type.
#include <cstddef>
#include <utility>
#include <vector>

namespace Orbrook::Synth::BinaryContent {

template <class T>
class BufferRecycler {
 public:
  static constexpr size_t kMaxBuffers = 32;
  static constexpr size_t kMaxBytes = size_t{8} << 20;

  // An empty vector with room for at least `capacity` elements.
  [[nodiscard]] static std::vector<T> Take(size_t capacity) {
    Pool& pool = Buffers();
    std::vector<T> buffer;
    size_t best = pool.list.size();
    for (size_t i = 0; i < pool.list.size(); ++i) {
      // The smallest buffer that is large enough, else the largest (it grows once).
      const size_t have = pool.list[i].capacity();
      const size_t bestHave = best < pool.list.size() ? pool.list[best].capacity() : 0;
      const bool fits = have >= capacity;
      const bool bestFits = bestHave >= capacity;
      if (best == pool.list.size() || (fits && (!bestFits || have < bestHave)) || (!fits && !bestFits && have > bestHave)) {
        best = i;
      }
    }
    if (best < pool.list.size()) {
      buffer = std::move(pool.list[best]);
      pool.list.erase(pool.list.begin() + static_cast<std::ptrdiff_t>(best));
      pool.bytes -= buffer.capacity() * sizeof(T);
    }
    buffer.reserve(capacity);
    return buffer;
  }

  // Empties `buffer` and keeps its memory for a later Take, while there is room.
  static void Give(std::vector<T>& buffer) {
    Pool& pool = Buffers();
    const size_t bytes = buffer.capacity() * sizeof(T);
    buffer.clear();
    if (bytes == 0 || pool.list.size() >= kMaxBuffers || pool.bytes + bytes > kMaxBytes) return;
    pool.bytes += bytes;
    pool.list.push_back(std::move(buffer));
    buffer = std::vector<T>();
  }

 private:
  struct Pool {
    std::vector<std::vector<T>> list;
    size_t bytes = 0;
  };
  static Pool& Buffers() {
    thread_local Pool pool;
    return pool;
  }
};

}  // namespace Orbrook::Synth::BinaryContent
