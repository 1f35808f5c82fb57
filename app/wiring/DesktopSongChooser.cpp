/*
 * Opens the desktop's file dialog with a music filter and an all-files fallback, then turns its
 * polled answers into the song list's own answer type.
 */
#include "app/wiring/DesktopSongChooser.h"

namespace app {

bool DesktopSongChooser::Open() {
  return chooser_.Open("Add your song", {{"Music", {"*.mp3", "*.ogg", "*.oga", "*.flac", "*.wav", "*.mid", "*.midi", "*.kar"}},
                                          {"All files", {"*"}}});
}

SongFileAnswer DesktopSongChooser::Poll() {
  const platform::DesktopFileChooser::Answer answer = chooser_.Poll();
  using Outcome = platform::DesktopFileChooser::Outcome;
  // While the dialog is pending a default-built answer goes back; a path comes only with Chosen,
  // an error text only with Failed.
  switch (answer.outcome) {
    case Outcome::Pending: return {};
    case Outcome::Chosen: return {SongFileAnswer::State::Chosen, answer.path, {}};
    case Outcome::Cancelled: return {SongFileAnswer::State::Cancelled, {}, {}};
    case Outcome::Failed: return {SongFileAnswer::State::Failed, {}, answer.error};
  }
  return {};
}

}  // namespace app
