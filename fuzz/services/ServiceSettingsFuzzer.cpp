// Any bytes served as the remote configuration or the push messages, or found in the build
// settings file, are read as values or refused with a reason: never a crash, a hang or an
// exception, and every value read back in each form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/PushMessaging.h"
#include "platform/services/RemoteConfigClient.h"
#include "services/InitialSettingData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;

  platform::RemoteConfigClient::Values values;
  if (platform::RemoteConfigClient::Parse(text, values, error)) {
    for (const auto& [key, value] : values) {
      const platform::RemoteConfigValue read(value, platform::RemoteConfigValue::Source::Remote);
      (void)read.LongValue();
      (void)read.DoubleValue();
      (void)read.BooleanValue();
      if (read.StringValue() != value) std::abort();
    }
  } else if (error.empty()) {
    std::abort();
  }

  error.clear();
  std::vector<platform::PushMessage> messages;
  if (platform::PushMessaging::Parse(text, messages, error)) {
    for (const platform::PushMessage& message : messages) {
      if (message.id.empty()) std::abort();
    }
  } else if (error.empty()) {
    std::abort();
  }

  error.clear();
  if (!Orbrook::Utils::InitialSettingData::Parse(text, error) && error.empty()) std::abort();
  return 0;
}
