#pragma once
// Where the song fetch learns about songs: the catalogue's file stem and content-server
// address of a song, and the song of the current run. The game's catalogue implements it; it
// is found in the scene's services, and without one every song is unknown and its fetch fails.
#include <filesystem>
#include <string>

class SongAudioCatalogue {
 public:
  virtual ~SongAudioCatalogue() = default;
  // The song's file stem ("" when there is no such song); its audio file is the stem + ".mp3".
  [[nodiscard]] virtual std::string FileStem(int indexSong) const = 0;
  // The song's audio address on the content server ("" when there is none).
  [[nodiscard]] virtual std::string Link(int indexSong) const = 0;
  // The song of the current run; -1 until the first run of the process starts.
  [[nodiscard]] virtual int CurrentSongIndex() const = 0;
  // How many seconds the song's audio must last to cover its beat map (the last note's
  // landing and a small margin); 0 while its beat map is not loaded. Audio shorter than
  // this would end the music before the last beat.
  [[nodiscard]] virtual double MinimumSeconds(int /*indexSong*/) const { return 0; }
  // Audio the game keeps of its own for the song (a song the player imported): played from
  // there as it is, never fetched or cached. Empty for the catalogue's songs.
  [[nodiscard]] virtual std::filesystem::path OwnAudio(int /*indexSong*/) const { return {}; }
};
