#include "tools/songs/AudioRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "tools/songs/OnsetMap.h"

namespace songs {
namespace {

struct SynthEvent {
  uint64_t frame;
  int order;  // note-offs before set-up before note-ons at one frame
  int channel, a, b;
  enum Kind { NoteOff, Cc, Program, NoteOn } kind;
};

struct Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  ~Synth() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

constexpr int kChannels = 16;
constexpr uint8_t kClosedHat = 42, kPedalHat = 44, kOpenHat = 46;

// `outputs` stereo outputs: with 16, every MIDI channel renders into its own.
bool Open(Synth& s, const std::filesystem::path& soundfont, int outputs, std::string& error) {
  s.settings = new_fluid_settings();
  if (!s.settings) {
    error = "FluidSynth settings could not be created";
    return false;
  }
  fluid_settings_setnum(s.settings, "synth.sample-rate", kSampleRate);
  // Beyond this many voices the quietest releasing ones give way: they are long inaudible.
  fluid_settings_setint(s.settings, "synth.polyphony", 160);
  fluid_settings_setint(s.settings, "synth.cpu-cores", 1);
  fluid_settings_setint(s.settings, "synth.audio-channels", outputs);
  fluid_settings_setint(s.settings, "synth.audio-groups", outputs);
  // No effects: the soundfont's presets carry reverb and chorus sends of their own, and the
  // chorus in particular turns a part's stereo image out of phase. The mixer adds the room.
  fluid_settings_setint(s.settings, "synth.reverb.active", 0);
  fluid_settings_setint(s.settings, "synth.chorus.active", 0);
  fluid_settings_setnum(s.settings, "synth.gain", 0.4);
  // No audio driver or MIDI input: this synthesiser only renders into memory.
  fluid_settings_setint(s.settings, "synth.lock-memory", 0);
  {
    // FluidSynth sets up its shared default modulators on the first synthesiser it makes,
    // unguarded: two made at once on two threads can each see them half made (and lose one).
    static std::mutex creating;
    std::lock_guard lock(creating);
    s.synth = new_fluid_synth(s.settings);
  }
  if (!s.synth) {
    error = "FluidSynth could not be started";
    return false;
  }
  if (fluid_synth_sfload(s.synth, soundfont.c_str(), 1) == FLUID_FAILED) {
    error = "the soundfont " + soundfont.string() + " could not be loaded";
    return false;
  }
  return true;
}

// Drum kits are programs on the drum channel (bank 128), as in General MIDI 2.
void SelectProgram(Synth& s, int channel, int program) { fluid_synth_program_change(s.synth, channel, program); }

void RenderFrames(Synth& s, StereoBuffer& out, uint64_t frames) {
  size_t at = out.left.size();
  out.left.resize(at + frames);
  out.right.resize(at + frames);
  size_t done = 0;
  while (done < frames) {
    int n = static_cast<int>(std::min<uint64_t>(frames - done, 4096));
    fluid_synth_write_float(s.synth, n, out.left.data() + at + done, 0, 1, out.right.data() + at + done, 0, 1);
    done += static_cast<size_t>(n);
  }
}

// How long after its note-on each sound of the song becomes audible, in frames, measured by
// rendering it alone and finding its onset as the alignment check does. Soundfont attacks
// differ (a snare is there at once, a saxophone swells over several milliseconds), so
// each note-on goes out early by its own sound's delay and everything struck on one tick
// is heard together on it.
class AttackTable {
 public:
  using Sound = std::tuple<bool, int, int>;  // drum, program, key
  using SoundSet = std::map<Sound, bool>;     // sound -> charted (its onset is a beat)

  bool Measure(const std::filesystem::path& soundfont, const SoundSet& sounds, std::string& error) {
    if (sounds.empty()) return true;
    Synth s;
    if (!Open(s, soundfont, 1, error)) return false;
    constexpr uint64_t kLead = kSampleRate / 10;
    for (const auto& [sound, charted] : sounds) {
      const auto [drum, program, key] = sound;
      const int channel = drum ? kDrumChannel : 0;
      SelectProgram(s, channel, program);
      StereoBuffer probe;
      RenderFrames(s, probe, kLead);
      fluid_synth_noteon(s.synth, channel, key, 100);
      RenderFrames(s, probe, kSampleRate / 10);
      fluid_synth_all_sounds_off(s.synth, -1);
      RenderFrames(s, probe, 256);
      const std::optional<double> attack = OnsetMap(probe).MainAttack(static_cast<double>(kLead) / kSampleRate, 60);
      double frames = attack ? *attack * kSampleRate / 1000.0 : kDefaultFrames;
      // Slow swells (pads, strings) often begin with a small click at the note-on; moving them
      // by their whole swell would put that click early, so sounds that carry no beat move
      // at most 8 ms. The melody and the drums the charts follow move by all of their delay.
      delay_[sound] = std::clamp(frames, 0.0, (charted ? 0.04 : 0.008) * kSampleRate);
    }
    return true;
  }
  [[nodiscard]] double Delay(bool drum, int program, int key) const {
    auto it = delay_.find({drum, program, key});
    return it == delay_.end() ? kDefaultFrames : it->second;
  }

 private:
  // FluidSynth starts a note at its next 64-frame block, on average 32 frames late, and most
  // attacks need a moment more.
  static constexpr double kDefaultFrames = 96;
  std::map<Sound, double> delay_;
};

}  // namespace

MixRole MixRoleOf(PartRole role) {
  switch (role) {
    case PartRole::Drums: return MixRole::Drums;
    case PartRole::Bass: return MixRole::Bass;
    case PartRole::Chords:
    case PartRole::Pad: return MixRole::Chords;
    case PartRole::Lead: return MixRole::Lead;
    case PartRole::Counter: return MixRole::Counter;
  }
  return MixRole::Chords;
}

const char* ToString(MixRole role) {
  switch (role) {
    case MixRole::Drums: return "drums";
    case MixRole::Bass: return "bass";
    case MixRole::Chords: return "chords";
    case MixRole::Lead: return "lead";
    case MixRole::Counter: return "counter";
  }
  return "?";
}

bool AudioRenderer::Render(const Arrangement& song, const std::filesystem::path& soundfont, double tailSeconds,
                           RoleStems& out, std::string& error, const Progress& progress) {
  AttackTable::SoundSet sounds;
  for (const Part& p : song.parts) {
    const bool melody = p.role == PartRole::Lead || p.role == PartRole::Counter;
    for (const Note& n : p.notes) {
      bool& charted = sounds[{p.channel == kDrumChannel, p.program, n.key}];
      charted = charted || melody || (p.role == PartRole::Drums && n.key >= 35 && n.key <= 40);
    }
  }
  AttackTable attacks;
  if (!attacks.Measure(soundfont, sounds, error)) return false;

  Synth s;
  if (!Open(s, soundfont, kChannels, error)) return false;
  const double framesPerTick = song.SecondsPerTick() * kSampleRate;
  auto frameOf = [&](uint64_t tick, double early) {
    double f = static_cast<double>(tick) * framesPerTick - early;
    return static_cast<uint64_t>(std::llround(std::max(0.0, f)));
  };
  std::array<int, kChannels> roleOfChannel;
  roleOfChannel.fill(-1);
  out.present.fill(false);
  // The soundfont's open hi-hat rings for two seconds whatever the hats do next; a drummer's
  // closes under the next hat stroke. Open hats play on a drum channel of their own whose
  // notes end (and stop within a tenth of a second) at the next stroke of the hats.
  int chokeChannel = -1;
  for (int c = kChannels - 1; c >= 0 && chokeChannel < 0; --c) {
    bool used = c == kDrumChannel;
    for (const Part& p : song.parts) used = used || p.channel == c;
    if (!used) chokeChannel = c;
  }
  std::vector<SynthEvent> events;
  for (const Part& p : song.parts) {
    const MixRole role = MixRoleOf(p.role);
    roleOfChannel[p.channel & 15] = static_cast<int>(role);
    out.present[static_cast<size_t>(role)] = out.present[static_cast<size_t>(role)] || !p.notes.empty();
    events.push_back({0, 1, p.channel, 7, p.volume, SynthEvent::Cc});
    events.push_back({0, 1, p.channel, 10, p.pan, SynthEvent::Cc});
    events.push_back({0, 1, p.channel, p.program, 0, SynthEvent::Program});
    const bool drums = p.channel == kDrumChannel;
    std::vector<uint32_t> hats;
    if (drums) {
      for (const Note& n : p.notes)
        if (n.key == kClosedHat || n.key == kPedalHat || n.key == kOpenHat) hats.push_back(n.tick);
      if (chokeChannel >= 0) {
        roleOfChannel[static_cast<size_t>(chokeChannel)] = static_cast<int>(role);
        events.push_back({0, 1, chokeChannel, 7, p.volume, SynthEvent::Cc});
        events.push_back({0, 1, chokeChannel, 10, p.pan, SynthEvent::Cc});
        events.push_back({0, 1, chokeChannel, p.program, 1, SynthEvent::Program});
      }
    }
    for (const Note& n : p.notes) {
      const double early = attacks.Delay(drums, p.program, n.key);
      int channel = p.channel;
      uint32_t endTick = n.tick + std::max<uint32_t>(n.length, 1);
      if (drums && n.key == kOpenHat && chokeChannel >= 0) {
        channel = chokeChannel;
        auto next = std::upper_bound(hats.begin(), hats.end(), n.tick);
        endTick = std::min<uint32_t>(next == hats.end() ? n.tick + kTicksPerBar / 2 : *next, n.tick + kTicksPerBar / 2);
      }
      events.push_back({frameOf(n.tick, early), 2, channel, n.key, n.velocity, SynthEvent::NoteOn});
      events.push_back({frameOf(endTick, early), 0, channel, n.key, 0, SynthEvent::NoteOff});
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const SynthEvent& a, const SynthEvent& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
  });
  uint64_t end = frameOf(song.EndTick(), 0);
  for (const SynthEvent& e : events) end = std::max(end, e.frame);
  end += static_cast<uint64_t>(tailSeconds * kSampleRate);
  for (StereoBuffer& stem : out.stems) {
    stem.left.assign(end, 0.0f);
    stem.right.assign(end, 0.0f);
  }

  // One output pair per MIDI channel, added into the stem of the channel's role.
  constexpr size_t kBlock = 4096;
  std::vector<float> block(kBlock * 2 * kChannels);
  std::array<float*, 2 * kChannels> outputs;
  for (size_t i = 0; i < outputs.size(); ++i) outputs[i] = block.data() + i * kBlock;
  uint64_t now = 0;
  // Told about every second of audio or so: often enough for a bar, rarely enough to cost nothing.
  constexpr uint64_t kProgressFrames = kSampleRate;
  uint64_t nextProgress = kProgressFrames;
  bool stopped = false;
  auto renderTo = [&](uint64_t frame) {
    while (now < frame && !stopped) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(frame - now, kBlock));
      // FluidSynth adds into its outputs.
      for (float* o : outputs) std::fill(o, o + n, 0.0f);
      fluid_synth_process(s.synth, static_cast<int>(n), 0, nullptr, 2 * kChannels, outputs.data());
      for (int c = 0; c < kChannels; ++c) {
        if (roleOfChannel[static_cast<size_t>(c)] < 0) continue;
        StereoBuffer& stem = out.stems[static_cast<size_t>(roleOfChannel[static_cast<size_t>(c)])];
        const float* l = outputs[static_cast<size_t>(2 * c)];
        const float* r = outputs[static_cast<size_t>(2 * c + 1)];
        float* dl = stem.left.data() + now;
        float* dr = stem.right.data() + now;
        for (size_t i = 0; i < n; ++i) {
          dl[i] += l[i];
          dr[i] += r[i];
        }
      }
      now += n;
      if (progress && now >= nextProgress) {
        nextProgress = now + kProgressFrames;
        stopped = !progress(static_cast<double>(now) / static_cast<double>(end));
      }
    }
  };
  for (const SynthEvent& e : events) {
    renderTo(e.frame);
    if (stopped) break;
    switch (e.kind) {
      case SynthEvent::NoteOn: fluid_synth_noteon(s.synth, e.channel, e.a, e.b); break;
      case SynthEvent::NoteOff: fluid_synth_noteoff(s.synth, e.channel, e.a); break;
      case SynthEvent::Cc: fluid_synth_cc(s.synth, e.channel, e.a, e.b); break;
      case SynthEvent::Program:
        if (e.b == 1) {
          // The open hats' channel: a drum channel whose notes stop short when they end.
          fluid_synth_set_channel_type(s.synth, e.channel, CHANNEL_TYPE_DRUM);
          fluid_synth_bank_select(s.synth, e.channel, 128);
          SelectProgram(s, e.channel, e.a);
          fluid_synth_set_gen(s.synth, e.channel, GEN_VOLENVRELEASE, -4800.0f);
          break;
        }
        SelectProgram(s, e.channel, e.a);
        // Many of the soundfont's pitched presets ring on for seconds after their note ends:
        // their tails overlap into dozens of voices no one hears under the next notes. Half
        // the release keeps each tail's shape (the mixer's room adds its own) at half the cost.
        if (e.channel != kDrumChannel) fluid_synth_set_gen(s.synth, e.channel, GEN_VOLENVRELEASE, -1200.0f);
        break;
    }
  }
  renderTo(end);
  if (stopped) return error = "the render was stopped", false;
  return true;
}

bool AudioRenderer::RenderNote(const std::filesystem::path& soundfont, bool drum, int program, int key, int velocity,
                               double seconds, double tailSeconds, StereoBuffer& out, std::string& error) {
  Synth s;
  if (!Open(s, soundfont, 1, error)) return false;
  int channel = drum ? kDrumChannel : 0;
  if (!drum) SelectProgram(s, channel, program);
  out.left.clear();
  out.right.clear();
  fluid_synth_noteon(s.synth, channel, key, velocity);
  RenderFrames(s, out, static_cast<uint64_t>(seconds * kSampleRate));
  fluid_synth_noteoff(s.synth, channel, key);
  RenderFrames(s, out, static_cast<uint64_t>(tailSeconds * kSampleRate));
  return true;
}

}  // namespace songs
