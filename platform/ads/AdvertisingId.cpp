/*
 * Returns the id kept in the settings store, making and saving a new one when the stored text does
 * not have the right form. LooksLikeId decides which case applies and NewId makes the replacement.
 */
#include "platform/ads/AdvertisingId.h"

#include <array>
#include <cstdint>
#include <random>

#include "engine/storage/SettingsStore.h"

namespace platform::ads {
namespace {

// Wants dashes at 8, 13, 18 and 23 and lowercase hex elsewhere. An id with capitals fails and is
// replaced; the version and variant digits are not checked.
bool LooksLikeId(const std::string& id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewId() {
  // Identifiers must differ between machines, so they come from the system's entropy,
  // never from a run's seed.
  std::random_device entropy;
  std::array<std::uint8_t, 16> bytes{};
  for (auto& b : bytes) b = static_cast<std::uint8_t>(entropy() & 0xff);
  // Sets the version 4 and variant bits and keeps the rest random: 0xab becomes 0x4b here, and
  // 0xff becomes 0xbf in byte 8.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 0x0f];
  }
  return id;
}

}  // namespace

std::string AdvertisingId::Get() {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  std::string id = store.GetString(kKey);
  // A missing id fails the test just as a damaged one does, so both lead to a new one.
  if (LooksLikeId(id)) return id;
  id = NewId();
  store.SetString(kKey, id);
  (void)store.Save();
  return id;
}

}  // namespace platform::ads
