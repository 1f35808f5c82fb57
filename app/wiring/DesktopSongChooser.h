#pragma once
// "Add your song" through the desktop's own file chooser (platform::DesktopFileChooser),
// offering the music files the import takes.
#include "platform/DesktopFileChooser.h"
#include "screens/SongFileChooser.h"

namespace app {

class DesktopSongChooser final : public SongFileChooser {
 public:
  bool Open() override;
  [[nodiscard]] SongFileAnswer Poll() override;

 private:
  platform::DesktopFileChooser chooser_;
};

}  // namespace app
