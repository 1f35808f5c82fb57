#pragma once
// The five loosely typed value slots of one MIDI event. Each slot is empty or holds a byte,
// an unsigned 32-bit integer, a double, a text or a byte string. Stored compactly (a kind byte
// per slot and an 8-byte payload; texts and byte strings on the heap) because a song holds
// tens of thousands of events and most slots are small numbers or empty.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Orbrook::Synth::BinaryContent {

// A copy of one slot, for code that wants to switch over all kinds (tools, tests).
using BinaryContentValue =
    std::variant<std::monostate, std::uint8_t, std::uint32_t, double, std::string, std::vector<std::uint8_t>>;

class BinaryContentParameters {
 public:
  static constexpr size_t kSlots = 5;
  enum class Kind : std::uint8_t { Empty, Byte, UInt, Double, Text, Bytes };

  BinaryContentParameters() = default;
  BinaryContentParameters(const BinaryContentParameters& other);
  BinaryContentParameters(BinaryContentParameters&& other) noexcept;
  BinaryContentParameters& operator=(const BinaryContentParameters& other);
  BinaryContentParameters& operator=(BinaryContentParameters&& other) noexcept;
  ~BinaryContentParameters() { Clear(); }

  // Slot indexes outside 0..4 read as empty and are ignored when set.
  [[nodiscard]] Kind KindOf(size_t slot) const { return slot < kSlots ? kinds_[slot] : Kind::Empty; }
  [[nodiscard]] bool IsEmpty(size_t slot) const { return KindOf(slot) == Kind::Empty; }

  // Each returns nullptr unless the slot holds that kind.
  [[nodiscard]] const std::uint8_t* GetByte(size_t slot) const;
  [[nodiscard]] const std::uint32_t* GetUInt(size_t slot) const;
  [[nodiscard]] const double* GetDouble(size_t slot) const;
  [[nodiscard]] const std::string* GetText(size_t slot) const;
  // A byte string is kept in a std::string of raw bytes; BytesOf gives it as bytes.
  [[nodiscard]] std::span<const std::uint8_t> BytesOf(size_t slot) const;

  [[nodiscard]] BinaryContentValue At(size_t slot) const;

  void SetByte(size_t slot, std::uint8_t value);
  void SetUInt(size_t slot, std::uint32_t value);
  void SetDouble(size_t slot, double value);
  void SetText(size_t slot, std::string value);
  void SetBytes(size_t slot, std::span<const std::uint8_t> value);
  void Reset(size_t slot);
  void Clear();

 private:
  union Payload {
    std::uint8_t byte;
    std::uint32_t uint;
    double real;
    std::string* heap;  // owned; Text and Bytes
  };
  [[nodiscard]] bool OnHeap(size_t slot) const {
    return kinds_[slot] == Kind::Text || kinds_[slot] == Kind::Bytes;
  }
  void CopyFrom(const BinaryContentParameters& other);

  std::array<Kind, kSlots> kinds_{};
  std::array<Payload, kSlots> values_{};
};

}  // namespace Orbrook::Synth::BinaryContent
