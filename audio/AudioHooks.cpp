/*
 * Keeps two non-owning pointers in file-local variables: a setter only swaps the pointer, a getter
 * reads it anew on each call, and ClearAll drops both registrations without destroying the objects
 * behind them.
 */
#include "audio/AudioHooks.h"

namespace {

const SongAudioCatalogue* catalogue = nullptr;
MusicLoadProgress* waiting = nullptr;

}  // namespace

const SongAudioCatalogue& AudioHooks::Catalogue() {
  static const SongAudioCatalogue none;
  return catalogue ? *catalogue : none;
}

MusicLoadProgress& AudioHooks::Waiting() {
  static MusicLoadProgress none;
  return waiting ? *waiting : none;
}

void AudioHooks::SetCatalogue(const SongAudioCatalogue* value) { catalogue = value; }
void AudioHooks::SetWaiting(MusicLoadProgress* value) { waiting = value; }

void AudioHooks::ClearAll() {
  catalogue = nullptr;
  waiting = nullptr;
}
