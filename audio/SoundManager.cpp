/*
 * Plays music and effects on a fixed set of channels that LoadSound creates, along with the stored
 * switches and the table of effect clips. Calls that name an effect look its clip up and meet in
 * playAudio, where music takes the channel it is given and an effect has to find one.
 * LastchannelPlay remembers that channel for later volume changes. The two switches work
 * differently there: music that is off still runs at volume 0, while effects that are off do not
 * start. Objects with sounds of their own sit in a static list, so they can register without a
 * manager instance.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <functional>

#include "audio/MonoSFX.h"
#include "audio/UnlockChime.h"
#include "engine/audio/Mp3Decoder.h"
#include "engine/core/AppReset.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/storage/DataFiles.h"
#include "engine/storage/SettingsStore.h"

namespace {

// A packaged effect, <assets>/sounds/<name>.mp3; null when it is missing or unreadable.
SoundManager::Clip LoadEffect(std::string_view name) {
  if (engine::Paths::Assets().empty()) return nullptr;
  const auto path = engine::Paths::Assets() / "sounds" / (std::string(name) + ".mp3");
  std::error_code ec;
  // A missing file is not logged here because LoadSound warns about every effect without a clip;
  // the warnings below add the reason when a file exists but cannot be used.
  if (!std::filesystem::exists(path, ec)) return nullptr;
  const auto file = engine::ReadFileBytes(path);
  if (!file) {
    engine::Log::Warning("Sound effect ", name, " could not be read: ", file.error);
    return nullptr;
  }
  auto decoded = engine::Mp3Decoder::Decode(file.bytes, std::string(name));
  if (!decoded.clip) engine::Log::Warning("Sound effect ", name, " is not playable: ", decoded.error);
  return decoded.clip;
}

// A new App has no song fetch under way.
const engine::AppReset forgetFetchWithEveryApp{[] {
  // These fields are static and outlive any one manager, so without this reset a new App in the
  // same process would start with the flags and limits of the one before.
  SoundManager::isMusicLoading = false;
  SoundManager::isMusicLoad_Sucess = false;
  SoundManager::fetchSettings = SongFetchSettings{};
}};

// A whole number setting within [lowest, highest]; outside it (or of another type) the
// default stays, with a warning.
void ReadStoredSetting(const engine::SettingsStore& store, const char* key, int lowest, int highest,
                       const std::function<void(int)>& apply) {
  if (!store.HasKey(key)) return;
  // The fallback lies just below the range, so a value that cannot be read as a number fails the
  // same check as one out of range. For the fetch deadline, with 10 as its lowest value, the
  // fallback is 9.
  const int value = store.GetInt(key, lowest - 1);
  if (value < lowest || value > highest) {
    engine::Log::Warning("Setting ", key, " must be a whole number from ", lowest, " to ", highest, "; using the default");
    return;
  }
  apply(value);
}

}  // namespace

void SoundManager::ReadFetchSettings() {
  const auto& store = engine::SettingsStore::Instance();
  // The value is widened to 64 bits before the shift turns MiB into bytes: 512 becomes 536870912,
  // and the highest setting, 1 << 20, becomes 2^40, which an int could not hold.
  ReadStoredSetting(store, KEY_SONG_CACHE_MIB, 0, 1 << 20,
                    [](int mib) { fetchSettings.cache.maxBytes = static_cast<std::uint64_t>(mib) << 20; });
  ReadStoredSetting(store, KEY_SONG_FETCH_SECONDS, 10, 3600, [](int seconds) { fetchSettings.deadlineSeconds = seconds; });
}

void SoundManager::LoadSound() {
  // Existing channels mean that loading has been done, so a second call changes nothing and the
  // pointers handed out by getChannel stay valid.
  if (!channels.empty()) return;
  for (int i = 0; i < MAX_CHANNELS; ++i) channels.push_back(std::make_unique<engine::AudioSource>());
  ReadFetchSettings();

  auto& store = engine::SettingsStore::Instance();
  // The music key alone tells a first run from a later one, as the first run writes both keys
  // together. Any stored number other than 1 reads as off.
  if (store.HasKey(KEY_USER_MUSIC)) {
    isMusicOn = store.GetInt(KEY_USER_MUSIC) == 1;
    isSoundOn = store.GetInt(KEY_USER_SOUND) == 1;
  } else {
    isMusicOn = true;
    isSoundOn = true;
    store.SetInt(KEY_USER_MUSIC, 1);
    store.SetInt(KEY_USER_SOUND, 1);
    store.Save();
  }

  // The range includes TOTAL, which is exempt from the warning below and which ClipOf refuses to
  // hand out.
  for (int i = 0; i <= static_cast<int>(SFX::TOTAL); ++i) {
    const auto id = static_cast<SFX>(i);
    const std::string_view name = SFXName(id);
    Clip clip = id == SFX::unlock ? UnlockChime::Make() : LoadEffect(name);
    if (!clip && id != SFX::TOTAL) engine::Log::Warning("Sound effect ", name, " is missing from the packaged sounds");
    soundsDic[std::string(name)] = std::move(clip);
  }
}

void SoundManager::onOffMusic() {
  isMusicOn = !isMusicOn;
  auto& store = engine::SettingsStore::Instance();
  store.SetInt(KEY_USER_MUSIC, isMusicOn ? 1 : 0);
  store.Save();
  // Indexed by channel number, which works because the music channels are 0, 1 and 2; the order
  // here must match them. A channel playing at 0.6 stores 0.6 when music goes off, and that is its
  // fade target when music comes back on.
  float* remembered[] = {&vol1, &vol2, &vol3};
  for (int channel = CHANNEL_MUSIC_1; channel <= CHANNEL_MUSIC_3; ++channel) {
    if (isMusicOn) {
      if (channels[channel]->IsPlaying()) StartFade(SmoothUpVolumn(0.5f, channel, *remembered[channel]));
    } else {
      *remembered[channel] = channels[channel]->Volume();
      if (channels[channel]->IsPlaying()) StartFade(SmoothDownVolumn(0.5f, channel, 0));
    }
  }
}

void SoundManager::onOffSound() {
  isSoundOn = !isSoundOn;
  auto& store = engine::SettingsStore::Instance();
  store.SetInt(KEY_USER_SOUND, isSoundOn ? 1 : 0);
  store.Save();
  if (!isSoundOn) stopSFX();
}

void SoundManager::ChangeSoundState() {
  // The sound switch alone decides the new state and music follows it: with music on and sound
  // off, both end up on. Only the flags and settings change here, not the channels.
  const bool on = !isSoundOn;
  isSoundOn = on;
  isMusicOn = on;
  auto& store = engine::SettingsStore::Instance();
  store.SetInt(KEY_USER_MUSIC, on ? 1 : 0);
  store.SetInt(KEY_USER_SOUND, on ? 1 : 0);
  store.Save();
}

SoundManager::Clip SoundManager::ClipOf(SFX id) const {
  // A null result means that there is nothing to play, and the calls that take an effect id test
  // for it before they start a channel.
  if (id == SFX::TOTAL) return nullptr;
  const auto found = soundsDic.find(SFXName(id));
  return found == soundsDic.end() ? nullptr : found->second;
}

// Compares pointers, not audio data. That is enough for effects, since soundsDic keeps one shared
// clip for each name.
bool SoundManager::SameClip(int channel, const Clip& clip) const { return channels[channel]->Clip() == clip; }

void SoundManager::play(SFX id, bool priority, bool mutiPlay, bool OverLap, float volumn, float pitch) {
  if (Clip clip = ClipOf(id)) playAudio(clip, false, false, priority, 0, mutiPlay, OverLap, volumn, pitch);
}

void SoundManager::Play_A_SFX(SFX sound, float volumn) {
  // Without a manager instance the request is dropped silently, so callers need no check of their
  // own.
  if (SoundManager* manager = Instance()) manager->play(sound, true, true, true, volumn, 1);
}

void SoundManager::Play_unlock() { Play_A_SFX(SFX::unlock, 0.8f); }

void SoundManager::Play_btn_click() {
  // Without priority a click competes for channels 3 to 5 only and cannot cut off a different
  // effect.
  if (SoundManager* manager = Instance()) manager->play(SFX::btn_click, false, true, true, 1, 1);
}

void SoundManager::playAudio(const Clip& audioClip, bool isBGM, bool loop, bool priority, int channel, bool mutiPlay,
                             bool OverLap, float volumn, float pitch) {
  if (isBGM) {
    engine::AudioSource& source = *channels[channel];
    source.Stop();
    source.SetClip(audioClip);
    source.SetLoop(loop);
    // Music that is switched off starts all the same, silently, so that onOffMusic finds a playing
    // channel to fade up later.
    source.SetVolume(isMusicOn ? volumn : 0);
    source.SetPitch(pitch);
    source.SetTime(0);
    source.Play();
    LastchannelPlay = channel;
    return;
  }

  if (!isSoundOn) return;
  // With OverLap off, a clip still sounding on channels 4 to 9 makes the new request end here,
  // whatever its priority.
  if (!OverLap) {
    for (int i = CHANNEL_SFX_2; i <= CHANNEL_SFX_7; ++i) {
      if (channels[i]->IsPlaying() && SameClip(i, audioClip)) return;
    }
  }
  // A channel that is free, or (mutiPlay off) already playing this clip, which restarts it.
  auto takes = [&](int i, bool sameClipCounts) { return !channels[i]->IsPlaying() || (sameClipCounts && SameClip(i, audioClip)); };
  // -1 means that no channel has been found yet; the search loops test it and so stop at the first
  // match.
  int taken = -1;
  // Priority effects look from channel 4 upwards, which leaves channel 3 to the ordinary ones.
  if (priority) {
    for (int i = CHANNEL_SFX_2; i <= CHANNEL_SFX_7 && taken < 0; ++i) {
      if (takes(i, !mutiPlay)) taken = i;
    }
    // All busy: cut off one of 6..9 at random, so the ordinary effects on 3..5 play on.
    if (taken < 0) taken = std::uniform_int_distribution<int>(CHANNEL_SFX_4, CHANNEL_SFX_7)(random_);
    engine::AudioSource& source = *channels[taken];
    source.Stop();
    source.SetLoop(false);
    source.SetClip(audioClip);
    source.Play();
  } else {
    for (int i = CHANNEL_SFX_START; i <= CHANNEL_SFX_END && taken < 0; ++i) {
      if (takes(i, !mutiPlay)) taken = i;
    }
    // Second choice, reached only when the first pass found nothing: restart a channel that
    // already plays this clip, even with mutiPlay on. Three quick clicks fill channels 3, 4 and 5,
    // and a fourth restarts the one on 3.
    for (int i = CHANNEL_SFX_START; i <= CHANNEL_SFX_END && taken < 0; ++i) {
      if (takes(i, true)) taken = i;
    }
    if (taken < 0) return;  // all three busy with other effects: this one is dropped
    engine::AudioSource& source = *channels[taken];
    source.SetClip(audioClip);
    source.SetLoop(false);
    source.Play();
  }
  // Reached only when a channel was taken; a dropped effect leaves LastchannelPlay as it was.
  // Volume and pitch are set on each start because the channel still has those of its previous
  // sound.
  LastchannelPlay = taken;
  channels[taken]->SetVolume(volumn);
  channels[taken]->SetPitch(pitch);
}

void SoundManager::playMusic(const Clip& clip, bool loop, int channel) {
  playAudio(clip, true, loop, true, channel, true, true, 1, 1);
}

void SoundManager::playMusic(SFX id, bool loop) {
  if (Clip clip = ClipOf(id)) playAudio(clip, true, loop, false, CHANNEL_MUSIC_1, true, true, 1, 1);
}

void SoundManager::playMusic(SFX id, float timeToMaxVolumn, int channel, float volumn, bool playFromBegin) {
  engine::AudioSource& source = *channels[channel];
  // Stopping first makes alreadyPlaying false below, so the clip starts over. Otherwise the same
  // clip plays on undisturbed and only its volume is set.
  if (playFromBegin) source.Stop();
  const Clip clip = ClipOf(id);
  const bool alreadyPlaying = source.IsPlaying() && clip && SameClip(channel, clip);
  if (!alreadyPlaying && clip) playAudio(clip, true, true, false, channel, true, true, 1, 1);
  // A time of exactly 0 sets the volume at once; any other value hands the change to a fade
  // routine.
  if (timeToMaxVolumn != 0) {
    StartFade(SmoothUpVolumn(timeToMaxVolumn, channel, volumn));
  } else {
    SetVolumnLastChannelPlay(volumn);
  }
}

void SoundManager::PlayMusic(bool looop) { playMusic(loadedMp3, looop, CHANNEL_MUSIC_1); }

// Goes straight to the channel: neither the music nor the sound switch is consulted,
// LastchannelPlay stays as it is, and volume, pitch and loop remain those last set on the channel.
void SoundManager::playAudioClip(int channel, const Clip& audioClip) {
  if (audioClip) channels[channel]->SetClip(audioClip);
  channels[channel]->Play();
}

void SoundManager::stopBGM(int channel, float duration) {
  if (duration == 0) {
    if (channels[channel]->IsPlaying()) channels[channel]->Stop();
  } else {
    StartFade(StopBGM(duration, channel));
  }
}

void SoundManager::PauseBGM(int channel, float duration) {
  // A channel that is not playing is left alone, so no fade is started for it.
  if (!channels[channel]->IsPlaying()) return;
  if (duration == 0) {
    channels[channel]->Pause();
  } else {
    StartFade(Handle_PauseBGM(channel, duration));
  }
}

void SoundManager::ResumeBGM(int channel) {
  if (!channels[channel]->IsPlaying()) channels[channel]->UnPause();
}

void SoundManager::Pause_All_BGM() {
  for (int channel = CHANNEL_MUSIC_1; channel <= CHANNEL_MUSIC_3; ++channel) {
    if (channels[channel]->IsPlaying()) channels[channel]->Pause();
  }
}

void SoundManager::Resume_All_BGM(int channel) {
  // Passing 1 or 2 only names that channel twice; channel 0 is then not resumed.
  for (int c : {channel, CHANNEL_MUSIC_2, CHANNEL_MUSIC_3}) ResumeBGM(c);
}

void SoundManager::stopSFX() {
  for (int channel = CHANNEL_SFX_START; channel <= CHANNEL_SFX_END; ++channel) {
    if (channels[channel]->IsPlaying()) channels[channel]->Stop();
  }
}

void SoundManager::Pause_SFX_In_Game() {
  // The flag is set before the loop, so an object that registers from now on is paused by
  // Register_MonoSFX.
  isPause_SFX_InGame = true;
  // Walks a copy of the list, because Pause is virtual and an override that registers or
  // deregisters an object would otherwise invalidate the iteration.
  for (MonoSFX* m : std::vector<MonoSFX*>(listAudioOutSide)) m->Pause();
}

void SoundManager::Resume_SFX_In_Game() {
  isPause_SFX_InGame = false;
  for (MonoSFX* m : std::vector<MonoSFX*>(listAudioOutSide)) m->Resume();
}

void SoundManager::Register_MonoSFX(MonoSFX* m) {
  // Null and repeated registrations are ignored, so each object is in the list once at most and is
  // paused or resumed once per call.
  if (!m || std::find(listAudioOutSide.begin(), listAudioOutSide.end(), m) != listAudioOutSide.end()) return;
  listAudioOutSide.push_back(m);
  if (isPause_SFX_InGame) m->Pause();
}

// Does nothing for an object that is not in the list.
void SoundManager::Deregister_MonoSFX(MonoSFX* m) { std::erase(listAudioOutSide, m); }

// The manager keeps ownership; the caller must not delete the source.
engine::AudioSource* SoundManager::getChannel(int channelID) { return channels[channelID].get(); }

void SoundManager::PitchSet(int channel, float value) { channels[channel]->SetPitch(value); }

void SoundManager::SetVolumnChannel(int channel, float vol) { channels[channel]->SetVolume(vol); }

void SoundManager::SetVolumnLastChannelPlay(float vol) { channels[LastchannelPlay]->SetVolume(vol); }

float SoundManager::GetProgressOfChannel(int channel) {
  const engine::AudioSource& source = *channels[channel];
  const double length = source.Clip() ? source.Clip()->Length() : 0;
  // 30 s into a clip of 120 s gives 0.25. A channel without a clip, or with an empty one, gives 0
  // and avoids the division by zero.
  return length > 0 ? static_cast<float>(source.Time() / length) : 0;
}

// Takes a position on the scale of Time(), not the ratio that GetProgressOfChannel returns: the
// middle of a 120 s clip is 60 here, not 0.5.
void SoundManager::SetProgressOfChannel(int channel, float time) { channels[channel]->SetTime(time); }

float SoundManager::GetCountDownOfChannel(int channel) {
  const engine::AudioSource& source = *channels[channel];
  const double length = source.Clip() ? source.Clip()->Length() : 0;
  // What is left of the clip: 120 s long and 30 s in gives 90. The channel's pitch is not taken
  // into account.
  return static_cast<float>(length - source.Time());
}
