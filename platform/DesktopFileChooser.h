#pragma once
// Asks the desktop which file to open, with its own chooser: the XDG desktop portal's file
// chooser (org.freedesktop.portal.FileChooser on the session bus) where the desktop runs
// one, else zenity where it is installed (run without a shell, each argument as given).
// The dialog runs on a thread of its own; the game polls for the answer once a frame.
// NETSWISH_FILE_CHOOSER=portal, zenity or none picks one (none: the game asks for a path).
#include <memory>
#include <string>
#include <vector>

namespace platform {

class DesktopFileChooser {
 public:
  enum class Outcome { Pending, Chosen, Cancelled, Failed };
  struct Answer {
    Outcome outcome = Outcome::Pending;
    std::string path;   // when Chosen
    std::string error;  // when Failed
  };
  struct Filter {
    std::string name;                   // "Music"
    std::vector<std::string> patterns;  // "*.mp3"
  };

  DesktopFileChooser();
  ~DesktopFileChooser();  // waits for a dialog still open to be answered or closed
  DesktopFileChooser(const DesktopFileChooser&) = delete;
  DesktopFileChooser& operator=(const DesktopFileChooser&) = delete;

  // Whether this desktop has a chooser we can open.
  [[nodiscard]] static bool Available();
  // Opens the chooser; false when none can be opened (or one is open already).
  bool Open(const std::string& title, const std::vector<Filter>& filters);
  // The answer once the player has given it (Pending until then, and when none is open).
  [[nodiscard]] Answer Poll();
  [[nodiscard]] bool IsOpen() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
