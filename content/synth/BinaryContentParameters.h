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
  ~BinaryContentParameters() {
    if (wideSlot_ != kNoWide) Clear();  // only wide values own memory
  }

  // Slot indexes outside 0..4 read as empty and are ignored when set.
  [[nodiscard]] Kind KindOf(size_t slot) const {
    return slot < kSlots ? static_cast<Kind>((kinds_ >> (3 * slot)) & 7u) : Kind::Empty;
  }
  [[nodiscard]] bool IsEmpty(size_t slot) const { return KindOf(slot) == Kind::Empty; }

  // Each returns nullptr unless the slot holds that kind.
  [[nodiscard]] const std::uint8_t* GetByte(size_t slot) const;
  [[nodiscard]] const std::uint32_t* GetUInt(size_t slot) const;
  [[nodiscard]] const double* GetDouble(size_t slot) const;
  [[nodiscard]] const std::string* GetText(size_t slot) const;
  // A byte string is kept in a std::string of raw bytes; BytesOf gives it as bytes.
  [[nodiscard]] std::span<const std::uint8_t> BytesOf(size_t slot) const;

  [[nodiscard]] BinaryContentValue At(size_t slot) const;

  void SetByte(size_t slot, std::uint8_t value) {  // inline: the reader sets millions of these
    if (slot >= kSlots) return;
    if (IsWide(KindOf(slot))) Reset(slot);
    SetKind(slot, Kind::Byte);
    bytes_[slot] = value;
  }
  // Fills slots 0 to count - 1 (count at most 3) with bytes; the table must be empty. The
  // reader's shortcut for channel events.
  void SetFreshBytes(std::uint8_t count, std::uint8_t b0, std::uint8_t b1 = 0, std::uint8_t b2 = 0) {
    static constexpr std::uint16_t kByteKinds[] = {0, 1, 1 | 1 << 3, 1 | 1 << 3 | 1 << 6};
    kinds_ = kByteKinds[count];
    bytes_[0] = b0;
    bytes_[1] = b1;
    bytes_[2] = b2;
  }
  void SetUInt(size_t slot, std::uint32_t value);
  void SetDouble(size_t slot, double value);
  void SetText(size_t slot, std::string value);
  void SetBytes(size_t slot, std::span<const std::uint8_t> value);
  void Reset(size_t slot);
  void Clear();

 private:
  static constexpr std::uint8_t kNoWide = 0xFF;
  static constexpr std::uint8_t kSpilled = 0xFE;
  // Wide values (UInt, Double, Text, Bytes) of every slot once more than one slot needs one.
  struct Spill {
    std::array<BinaryContentValue, kSlots> values;
  };
  union Wide {
    std::uint32_t uint;
    double real;
    std::string* heap;  // owned; Text and Bytes
    Spill* spill;       // owned; when wideSlot_ == kSpilled
  };
  static bool IsWide(Kind kind) { return kind != Kind::Empty && kind != Kind::Byte; }
  void SetKind(size_t slot, Kind kind) {
    kinds_ = static_cast<std::uint16_t>((kinds_ & ~(7u << (3 * slot))) | (static_cast<unsigned>(kind) << (3 * slot)));
  }
  // Where a wide value for `slot` goes: the inline payload when free, else the spill table.
  void PlaceWide(size_t slot, Kind kind, BinaryContentValue value);
  void CopyFrom(const BinaryContentParameters& other);

  // 16 bytes in all: three bits of kind per slot, the byte values inline, and one wide value
  // inline (every event the reader makes has at most one), the rest spilled to the heap.
  std::uint16_t kinds_ = 0;
  std::array<std::uint8_t, kSlots> bytes_{};
  std::uint8_t wideSlot_ = kNoWide;
  Wide wide_{};
};

}  // namespace Orbrook::Synth::BinaryContent
