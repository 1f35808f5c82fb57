#include "tools/songs/AudioRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>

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

bool Open(Synth& s, const std::filesystem::path& soundfont, std::string& error) {
  s.settings = new_fluid_settings();
  if (!s.settings) {
    error = "FluidSynth settings could not be created";
    return false;
  }
  fluid_settings_setnum(s.settings, "synth.sample-rate", kSampleRate);
  fluid_settings_setint(s.settings, "synth.polyphony", 384);
  fluid_settings_setint(s.settings, "synth.cpu-cores", 1);
  fluid_settings_setint(s.settings, "synth.reverb.active", 1);
  fluid_settings_setint(s.settings, "synth.chorus.active", 1);
  fluid_settings_setnum(s.settings, "synth.gain", 0.4);
  // No audio driver or MIDI input: this synthesiser only renders into memory.
  fluid_settings_setint(s.settings, "synth.lock-memory", 0);
  s.synth = new_fluid_synth(s.settings);
  if (!s.synth) {
    error = "FluidSynth could not be started";
    return false;
  }
  if (fluid_synth_sfload(s.synth, soundfont.c_str(), 1) == FLUID_FAILED) {
    error = "the soundfont " + soundfont.string() + " could not be loaded";
    return false;
  }
  fluid_synth_set_reverb_group_roomsize(s.synth, -1, 0.55);
  fluid_synth_set_reverb_group_level(s.synth, -1, 0.5);
  return true;
}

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

}  // namespace

bool AudioRenderer::Render(const Arrangement& song, const std::filesystem::path& soundfont, double tailSeconds,
                           StereoBuffer& out, std::string& error) {
  Synth s;
  if (!Open(s, soundfont, error)) return false;
  const double framesPerTick = song.SecondsPerTick() * kSampleRate;
  // FluidSynth starts a note at its next 64-frame block and most soundfont attacks need a
  // moment to build: events go out this many frames early, so onsets land on their ticks.
  constexpr double kLatencyFrames = 96;
  auto frameOf = [&](uint64_t tick) {
    double f = static_cast<double>(tick) * framesPerTick - (tick > 0 ? kLatencyFrames : 0);
    return static_cast<uint64_t>(std::llround(std::max(0.0, f)));
  };
  std::vector<SynthEvent> events;
  for (const Part& p : song.parts) {
    events.push_back({0, 1, p.channel, 7, p.volume, SynthEvent::Cc});
    events.push_back({0, 1, p.channel, 10, p.pan, SynthEvent::Cc});
    events.push_back({0, 1, p.channel, 91, p.reverb, SynthEvent::Cc});
    events.push_back({0, 1, p.channel, 93, p.chorus, SynthEvent::Cc});
    if (p.channel != kDrumChannel) events.push_back({0, 1, p.channel, p.program, 0, SynthEvent::Program});
    for (const Note& n : p.notes) {
      events.push_back({frameOf(n.tick), 2, p.channel, n.key, n.velocity, SynthEvent::NoteOn});
      events.push_back({frameOf(n.tick + std::max<uint32_t>(n.length, 1)), 0, p.channel, n.key, 0, SynthEvent::NoteOff});
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const SynthEvent& a, const SynthEvent& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
  });
  out.left.clear();
  out.right.clear();
  uint64_t end = frameOf(song.EndTick());
  for (const SynthEvent& e : events) end = std::max(end, e.frame);
  end += static_cast<uint64_t>(tailSeconds * kSampleRate);
  out.left.reserve(end);
  out.right.reserve(end);
  uint64_t now = 0;
  for (const SynthEvent& e : events) {
    if (e.frame > now) {
      RenderFrames(s, out, e.frame - now);
      now = e.frame;
    }
    switch (e.kind) {
      case SynthEvent::NoteOn: fluid_synth_noteon(s.synth, e.channel, e.a, e.b); break;
      case SynthEvent::NoteOff: fluid_synth_noteoff(s.synth, e.channel, e.a); break;
      case SynthEvent::Cc: fluid_synth_cc(s.synth, e.channel, e.a, e.b); break;
      case SynthEvent::Program: fluid_synth_program_change(s.synth, e.channel, e.a); break;
    }
  }
  if (end > now) RenderFrames(s, out, end - now);
  return true;
}

bool AudioRenderer::RenderNote(const std::filesystem::path& soundfont, bool drum, int program, int key, int velocity,
                               double seconds, double tailSeconds, StereoBuffer& out, std::string& error) {
  Synth s;
  if (!Open(s, soundfont, error)) return false;
  fluid_synth_reverb_on(s.synth, -1, 0);
  int channel = drum ? kDrumChannel : 0;
  if (!drum) fluid_synth_program_change(s.synth, channel, program);
  out.left.clear();
  out.right.clear();
  fluid_synth_noteon(s.synth, channel, key, velocity);
  RenderFrames(s, out, static_cast<uint64_t>(seconds * kSampleRate));
  fluid_synth_noteoff(s.synth, channel, key);
  RenderFrames(s, out, static_cast<uint64_t>(tailSeconds * kSampleRate));
  return true;
}

}  // namespace songs
