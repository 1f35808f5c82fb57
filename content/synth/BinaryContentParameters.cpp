#include "content/synth/BinaryContentParameters.h"

#include <utility>

namespace Orbrook::Synth::BinaryContent {

BinaryContentParameters::BinaryContentParameters(const BinaryContentParameters& other) { CopyFrom(other); }

BinaryContentParameters::BinaryContentParameters(BinaryContentParameters&& other) noexcept
    : kinds_(other.kinds_), values_(other.values_) {
  other.kinds_.fill(Kind::Empty);
}

BinaryContentParameters& BinaryContentParameters::operator=(const BinaryContentParameters& other) {
  if (this != &other) {
    Clear();
    CopyFrom(other);
  }
  return *this;
}

BinaryContentParameters& BinaryContentParameters::operator=(BinaryContentParameters&& other) noexcept {
  if (this != &other) {
    Clear();
    kinds_ = other.kinds_;
    values_ = other.values_;
    other.kinds_.fill(Kind::Empty);
  }
  return *this;
}

void BinaryContentParameters::CopyFrom(const BinaryContentParameters& other) {
  for (size_t slot = 0; slot < kSlots; ++slot) {
    kinds_[slot] = other.kinds_[slot];
    values_[slot] = other.values_[slot];
    if (OnHeap(slot)) values_[slot].heap = new std::string(*other.values_[slot].heap);
  }
}

const std::uint8_t* BinaryContentParameters::GetByte(size_t slot) const {
  return KindOf(slot) == Kind::Byte ? &values_[slot].byte : nullptr;
}
const std::uint32_t* BinaryContentParameters::GetUInt(size_t slot) const {
  return KindOf(slot) == Kind::UInt ? &values_[slot].uint : nullptr;
}
const double* BinaryContentParameters::GetDouble(size_t slot) const {
  return KindOf(slot) == Kind::Double ? &values_[slot].real : nullptr;
}
const std::string* BinaryContentParameters::GetText(size_t slot) const {
  return KindOf(slot) == Kind::Text ? values_[slot].heap : nullptr;
}
std::span<const std::uint8_t> BinaryContentParameters::BytesOf(size_t slot) const {
  if (KindOf(slot) != Kind::Bytes) return {};
  const std::string& bytes = *values_[slot].heap;
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

BinaryContentValue BinaryContentParameters::At(size_t slot) const {
  switch (KindOf(slot)) {
    case Kind::Empty: return std::monostate{};
    case Kind::Byte: return values_[slot].byte;
    case Kind::UInt: return values_[slot].uint;
    case Kind::Double: return values_[slot].real;
    case Kind::Text: return *values_[slot].heap;
    case Kind::Bytes: {
      const auto bytes = BytesOf(slot);
      return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
  }
  return std::monostate{};
}

void BinaryContentParameters::SetByte(size_t slot, std::uint8_t value) {
  if (slot >= kSlots) return;
  Reset(slot);
  kinds_[slot] = Kind::Byte;
  values_[slot].byte = value;
}
void BinaryContentParameters::SetUInt(size_t slot, std::uint32_t value) {
  if (slot >= kSlots) return;
  Reset(slot);
  kinds_[slot] = Kind::UInt;
  values_[slot].uint = value;
}
void BinaryContentParameters::SetDouble(size_t slot, double value) {
  if (slot >= kSlots) return;
  Reset(slot);
  kinds_[slot] = Kind::Double;
  values_[slot].real = value;
}
void BinaryContentParameters::SetText(size_t slot, std::string value) {
  if (slot >= kSlots) return;
  auto* heap = new std::string(std::move(value));
  Reset(slot);
  kinds_[slot] = Kind::Text;
  values_[slot].heap = heap;
}
void BinaryContentParameters::SetBytes(size_t slot, std::span<const std::uint8_t> value) {
  if (slot >= kSlots) return;
  auto* heap = new std::string(reinterpret_cast<const char*>(value.data()), value.size());
  Reset(slot);
  kinds_[slot] = Kind::Bytes;
  values_[slot].heap = heap;
}

void BinaryContentParameters::Reset(size_t slot) {
  if (slot >= kSlots) return;
  if (OnHeap(slot)) delete values_[slot].heap;
  kinds_[slot] = Kind::Empty;
}

void BinaryContentParameters::Clear() {
  for (size_t slot = 0; slot < kSlots; ++slot) Reset(slot);
}

}  // namespace Orbrook::Synth::BinaryContent
