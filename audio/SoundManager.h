#pragma once
// All sound of the game: ten channels (0-2 music, 3-9 effects), the player's music and sound
// switches (settings "music" and "sound", 1 on, 0 off), the channel policy for effects, fades,
// and the fetch of song audio from the cache, the package or the content server. A persistent
// singleton: it survives scene loads. Main thread only.
//
// Call LoadSound once before anything else: channel operations before it, or with a channel
// outside 0..9, are programming errors (they are not guarded).
//
// Song fetch: LoadMusic(index) / LoadMusicAndPlay(index, loop) set isMusicLoading and clear
// isMusicLoad_Sucess; poll isMusicLoading once per frame, then read isMusicLoad_Sucess; the
// clip is loadedMp3. Sources, in order: the cache in the data folder (LoadMusic trusts the
// marker, LoadMusicAndPlay the file), the packaged `<assets>/<stem>.mp3` when the current
// run's song is 0, 1 or 2, then the content-server address of the scene's song catalogue
// (SongAudioCatalogue). LoadMusic shows progress (MusicLoadProgress), holds a second at 100%,
// accepts only songs longer than 10 s and caches them; LoadMusicAndPlay plays the song on
// channel 0 with a 1 s fade-in. A fetch started later supersedes one still running: the older
// one then changes neither the flags, nor loadedMp3, nor what plays.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SFX.h"
#include "audio/SongFetchSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/RandomStream.h"
#include "engine/routine/Routine.h"
#include "framework/MySingletonMonoPersistent.h"

class MonoSFX;

class SoundManager : public MySingletonMonoPersistent<SoundManager> {
 public:
  static constexpr int CHANNEL_MUSIC_1 = 0;
  static constexpr int CHANNEL_MUSIC_2 = 1;
  static constexpr int CHANNEL_MUSIC_3 = 2;
  static constexpr int CHANNEL_SFX_1 = 3;
  static constexpr int CHANNEL_SFX_2 = 4;
  static constexpr int CHANNEL_SFX_3 = 5;
  static constexpr int CHANNEL_SFX_4 = 6;
  static constexpr int CHANNEL_SFX_5 = 7;
  static constexpr int CHANNEL_SFX_6 = 8;
  static constexpr int CHANNEL_SFX_7 = 9;
  static constexpr int CHANNEL_SFX_START = 3;
  static constexpr int CHANNEL_SFX_END = 5;
  static constexpr int MAX_CHANNELS = 10;
  static constexpr const char* KEY_USER_MUSIC = "music";
  static constexpr const char* KEY_USER_SOUND = "sound";
  // Optional settings of the song fetch: the cache's size limit in MiB (0: cache nothing)
  // and the fetch's deadline in seconds.
  static constexpr const char* KEY_SONG_CACHE_MIB = "songCacheMiB";
  static constexpr const char* KEY_SONG_FETCH_SECONDS = "songFetchSeconds";

  using Clip = std::shared_ptr<const engine::AudioClip>;

  SoundManager() = default;
  // One manager owns the channels; a copy of its object would not get it.
  SoundManager(const SoundManager&) = delete;

  std::vector<std::unique_ptr<engine::AudioSource>> channels;
  // By SFX name; a missing sound file is stored as null.
  std::map<std::string, Clip, std::less<>> soundsDic;
  bool isMusicOn = true;
  bool isSoundOn = true;
  float vol1 = 1;
  float vol2 = 1;
  float vol3 = 1;
  std::int32_t LastchannelPlay = 0;
  std::shared_ptr<engine::AudioClip> loadedMp3;
  static inline std::vector<MonoSFX*> listAudioOutSide;
  static inline bool isPause_SFX_InGame = false;
  static inline bool isMusicLoading = false;
  static inline bool isMusicLoad_Sucess = false;
  static inline SongFetchSettings fetchSettings;

  // Set-up and switches.
  void LoadSound();
  // Takes the song fetch's stored settings into fetchSettings (LoadSound does it).
  static void ReadFetchSettings();
  void onOffMusic();
  void onOffSound();
  void ChangeSoundState();

  // Playing.
  void play(SFX id, bool priority, bool mutiPlay, bool OverLap, float volumn, float pitch);
  static void Play_A_SFX(SFX sound, float volumn);
  static void Play_btn_click();
  // Something new is the player's: a song unlocked, a ball bought.
  static void Play_unlock();
  void playAudio(const Clip& audioClip, bool isBGM, bool loop, bool priority, int channel, bool mutiPlay,
                 bool OverLap, float volumn, float pitch);
  void playMusic(const Clip& clip, bool loop, int channel);
  void playMusic(SFX id, bool loop);
  void playMusic(SFX id, float timeToMaxVolumn, int channel, float volumn, bool playFromBegin);
  void PlayMusic(bool looop);
  // Starts the channel; a non-null clip replaces the channel's clip first.
  void playAudioClip(int channel, const Clip& audioClip);

  // Stopping, pausing, fading.
  void stopBGM(int channel, float duration);
  void PauseBGM(int channel, float duration);
  void ResumeBGM(int channel);
  void Pause_All_BGM();
  // Unpauses `channel` (in place of channel 0) and channels 1 and 2.
  void Resume_All_BGM(int channel);
  void stopSFX();
  // Fade routines; start them on this manager or on any active component of the caller's.
  engine::Routine SmoothUpVolumn(float timeToMaxVolumn, int channel, float targetVolumn);
  engine::Routine SmoothDownVolumn(float timeToMinVolumn, int channel, float targetVolumn);
  engine::Routine StopBGM(float duration, int channel);
  engine::Routine Handle_PauseBGM(int channel, float duration);

  static void Pause_SFX_In_Game();
  static void Resume_SFX_In_Game();
  static void Register_MonoSFX(MonoSFX* m);
  static void Deregister_MonoSFX(MonoSFX* m);

  // Channel access.
  [[nodiscard]] engine::AudioSource* getChannel(int channelID);
  void PitchSet(int channel, float value);
  void SetVolumnChannel(int channel, float vol);
  void SetVolumnLastChannelPlay(float vol);
  [[nodiscard]] float GetProgressOfChannel(int channel);
  void SetProgressOfChannel(int channel, float time);
  [[nodiscard]] float GetCountDownOfChannel(int channel);

  // Song fetch.
  void LoadMusic(int indexSong);
  void LoadMusicAndPlay(int indexSong, bool loop);
  engine::Routine Load_music(int indexSong);
  engine::Routine Load_music_and_play(int indexSong, bool loop);

  // The draw of a priority effect's channel when 4..9 are all busy; tests seed it.
  [[nodiscard]] engine::RandomStream& Random() { return random_; }

 private:
  enum class FadeEnd { Stop, Pause };
  engine::Routine FadeOut(float duration, int channel, FadeEnd end);
  void StartFade(engine::Routine routine);
  [[nodiscard]] Clip ClipOf(SFX id) const;
  [[nodiscard]] bool SameClip(int channel, const Clip& clip) const;

  engine::RandomStream random_{"sound"};
};
