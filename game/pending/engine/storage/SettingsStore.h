#pragma once
// Interim stand-in of the settings store (same interface as engine/storage): values in
// memory, Save writes them all to one JSON file with an atomic replace.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path file);
  [[nodiscard]] static SettingsStore& Instance();
  static void ResetInstance();

  [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);
  [[nodiscard]] bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  bool Save();

 private:
  using Value = std::variant<int, float, std::string>;
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
