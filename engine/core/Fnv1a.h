#pragma once
// The 64-bit FNV-1a hash: a fixed value for the same bytes on every platform and build
// (std::hash promises neither), for names that pick random streams and for fingerprints of
// a run. Not for anything an attacker could choose.
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

class Fnv1a {
 public:
  void Add(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) {
      value_ ^= b;
      value_ *= 0x100000001B3ull;
    }
  }
  void Add(std::string_view text) {
    Add(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  // The value's bytes as the machine holds them (floats bit for bit).
  template <class T>
    requires std::is_arithmetic_v<T>
  void AddValue(T value) {
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    Add(bytes);
  }
  [[nodiscard]] std::uint64_t Value() const { return value_; }

  [[nodiscard]] static std::uint64_t Of(std::string_view text) {
    Fnv1a hash;
    hash.Add(text);
    return hash.Value();
  }

 private:
  std::uint64_t value_ = 0xCBF29CE484222325ull;
};

}  // namespace engine
