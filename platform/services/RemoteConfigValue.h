#pragma once
// One remote-configuration value as the service keeps it, as text, read in the form the
// caller asks for. Reading a form the text does not hold answers that form's zero.
#include <cstdint>
#include <string>

namespace platform {

class RemoteConfigValue {
 public:
  enum class Source { Static, Default, Remote };  // Static: the key is unknown

  RemoteConfigValue() = default;
  RemoteConfigValue(std::string text, Source source) : text_(std::move(text)), source_(source) {}

  // A whole number ("12"); a decimal one is truncated ("2.9" -> 2); anything else 0.
  [[nodiscard]] std::int64_t LongValue() const;
  // A number ("2.5", "1e3"); anything else 0.
  [[nodiscard]] double DoubleValue() const;
  [[nodiscard]] const std::string& StringValue() const { return text_; }
  // "true", "1", "yes", "y" and "on" in any case; anything else false.
  [[nodiscard]] bool BooleanValue() const;
  [[nodiscard]] Source GetSource() const { return source_; }

 private:
  std::string text_;
  Source source_ = Source::Static;
};

}  // namespace platform
