/*
 * Stores an event's parameter values by slot, with the kind of each slot kept in kinds_. Bytes sit
 * directly in bytes_, while integers, doubles, texts and byte arrays are wide values. A single
 * wide value lives in wide_ and wideSlot_ names its slot; a second one moves both into a heap
 * table, marked by kSpilled. Kind, wideSlot_ and wide_ must always agree, since they decide which
 * union member is read and what is deleted.
 */
#include "content/synth/BinaryContentParameters.h"

#include <utility>

namespace Orbrook::Synth::BinaryContent {

BinaryContentParameters::BinaryContentParameters(const BinaryContentParameters& other) { CopyFrom(other); }

BinaryContentParameters::BinaryContentParameters(BinaryContentParameters&& other) noexcept
    : kinds_(other.kinds_), bytes_(other.bytes_), wideSlot_(other.wideSlot_), wide_(other.wide_) {
  // The copied union may hold an owning pointer, so the source is marked empty to leave a single
  // owner.
  other.kinds_ = 0;
  other.wideSlot_ = kNoWide;
}

BinaryContentParameters& BinaryContentParameters::operator=(const BinaryContentParameters& other) {
  if (this != &other) {
    // CopyFrom overwrites wide_ without freeing it, so the old value has to be released first.
    Clear();
    CopyFrom(other);
  }
  return *this;
}

BinaryContentParameters& BinaryContentParameters::operator=(BinaryContentParameters&& other) noexcept {
  if (this != &other) {
    Clear();
    kinds_ = std::exchange(other.kinds_, 0);
    bytes_ = other.bytes_;
    wideSlot_ = std::exchange(other.wideSlot_, kNoWide);
    wide_ = other.wide_;
  }
  return *this;
}

// Copies the plain fields, then replaces any owning pointer with a copy of its target; otherwise
// two objects would delete the same memory.
void BinaryContentParameters::CopyFrom(const BinaryContentParameters& other) {
  kinds_ = other.kinds_;
  bytes_ = other.bytes_;
  wideSlot_ = other.wideSlot_;
  wide_ = other.wide_;
  if (wideSlot_ == kSpilled) {
    wide_.spill = new Spill(*other.wide_.spill);
  } else if (wideSlot_ != kNoWide) {
    const Kind kind = KindOf(wideSlot_);
    if (kind == Kind::Text || kind == Kind::Bytes) wide_.heap = new std::string(*other.wide_.heap);
  }
}

// The getters return null for a slot of another kind, and otherwise a pointer into this object's
// storage that lasts only until the value is changed.
const std::uint8_t* BinaryContentParameters::GetByte(size_t slot) const {
  return KindOf(slot) == Kind::Byte ? &bytes_[slot] : nullptr;
}
const std::uint32_t* BinaryContentParameters::GetUInt(size_t slot) const {
  if (KindOf(slot) != Kind::UInt) return nullptr;
  return wideSlot_ == kSpilled ? std::get_if<std::uint32_t>(&wide_.spill->values[slot]) : &wide_.uint;
}
const double* BinaryContentParameters::GetDouble(size_t slot) const {
  if (KindOf(slot) != Kind::Double) return nullptr;
  return wideSlot_ == kSpilled ? std::get_if<double>(&wide_.spill->values[slot]) : &wide_.real;
}
const std::string* BinaryContentParameters::GetText(size_t slot) const {
  if (KindOf(slot) != Kind::Text) return nullptr;
  return wideSlot_ == kSpilled ? std::get_if<std::string>(&wide_.spill->values[slot]) : wide_.heap;
}
std::span<const std::uint8_t> BinaryContentParameters::BytesOf(size_t slot) const {
  if (KindOf(slot) != Kind::Bytes) return {};
  if (wideSlot_ == kSpilled) return std::get<std::vector<std::uint8_t>>(wide_.spill->values[slot]);
  return {reinterpret_cast<const std::uint8_t*>(wide_.heap->data()), wide_.heap->size()};
}

BinaryContentValue BinaryContentParameters::At(size_t slot) const {
  switch (KindOf(slot)) {
    case Kind::Empty: return std::monostate{};
    case Kind::Byte: return bytes_[slot];
    case Kind::UInt: return *GetUInt(slot);
    case Kind::Double: return *GetDouble(slot);
    case Kind::Text: return *GetText(slot);
    case Kind::Bytes: {
      const auto bytes = BytesOf(slot);
      return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
  }
  return std::monostate{};
}

// Expects slot below kSlots, which the setters check. Setting an integer in slot 0 and then a text
// in slot 1 first stores the integer inline, then moves it to a new table and puts the text beside
// it.
void BinaryContentParameters::PlaceWide(size_t slot, Kind kind, BinaryContentValue value) {
  // Frees the slot's old value first, so replacing the only wide value keeps it inline.
  Reset(slot);
  if (wideSlot_ != kNoWide && wideSlot_ != kSpilled) {
    // A second wide slot: move the inline one into a spill table first.
    auto* spill = new Spill();
    const size_t inlineSlot = wideSlot_;
    // At returns a copy, so the inline heap value can be deleted below.
    spill->values[inlineSlot] = At(inlineSlot);
    const Kind inlineKind = KindOf(inlineSlot);
    if (inlineKind == Kind::Text || inlineKind == Kind::Bytes) delete wide_.heap;
    wide_.spill = spill;
    wideSlot_ = kSpilled;
  }
  if (wideSlot_ == kSpilled) {
    wide_.spill->values[slot] = std::move(value);
  } else {
    wideSlot_ = static_cast<std::uint8_t>(slot);
    switch (kind) {
      case Kind::UInt: wide_.uint = std::get<std::uint32_t>(value); break;
      case Kind::Double: wide_.real = std::get<double>(value); break;
      case Kind::Text: wide_.heap = new std::string(std::move(std::get<std::string>(value))); break;
      default: {
        const auto& bytes = std::get<std::vector<std::uint8_t>>(value);
        // Byte arrays are held in a std::string too, so both heap kinds share one pointer type and
        // one way of deleting.
        wide_.heap = new std::string(bytes.begin(), bytes.end());
        break;
      }
    }
  }
  SetKind(slot, kind);
}

void BinaryContentParameters::SetUInt(size_t slot, std::uint32_t value) {
  if (slot < kSlots) PlaceWide(slot, Kind::UInt, value);
}
void BinaryContentParameters::SetDouble(size_t slot, double value) {
  if (slot < kSlots) PlaceWide(slot, Kind::Double, value);
}
void BinaryContentParameters::SetText(size_t slot, std::string value) {
  if (slot < kSlots) PlaceWide(slot, Kind::Text, std::move(value));
}
void BinaryContentParameters::SetBytes(size_t slot, std::span<const std::uint8_t> value) {
  if (slot < kSlots) PlaceWide(slot, Kind::Bytes, std::vector<std::uint8_t>(value.begin(), value.end()));
}

void BinaryContentParameters::Reset(size_t slot) {
  if (slot >= kSlots) return;
  const Kind kind = KindOf(slot);
  if (IsWide(kind)) {
    if (wideSlot_ == kSpilled) {
      // The table stays in use even when its entries are empty; only Clear releases it.
      wide_.spill->values[slot] = std::monostate{};
    } else if (wideSlot_ == slot) {
      if (kind == Kind::Text || kind == Kind::Bytes) delete wide_.heap;
      wideSlot_ = kNoWide;
    }
  }
  SetKind(slot, Kind::Empty);
}

void BinaryContentParameters::Clear() {
  if (wideSlot_ == kSpilled) {
    delete wide_.spill;
    // Must precede the loop: Reset would otherwise write into the deleted table. With no wide slot
    // marked it only sets the kinds to Empty.
    wideSlot_ = kNoWide;
  }
  for (size_t slot = 0; slot < kSlots; ++slot) Reset(slot);
}

}  // namespace Orbrook::Synth::BinaryContent
