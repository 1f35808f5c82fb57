#pragma once
// The developer console's view of the remote configuration: every known key with the value
// it answers now (fetched and activated, else its default), as Firebase start-up holds them.
#include "app/ConsoleLinks.h"

namespace app {

class RemoteValuesLink final : public RemoteValuesView {
 public:
  [[nodiscard]] std::vector<std::pair<std::string, std::string>> RemoteValues() const override;
};

}  // namespace app
