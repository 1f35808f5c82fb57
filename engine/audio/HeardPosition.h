#pragma once
// Turns the coarse play offsets a sound card's mixer reports into the position the player
// hears, for a source on a real output device. The mixer moves a source's offset only once
// per update (every 10-20 ms) and runs ahead of the speaker by the output latency; the game
// needs a clock that is smooth frame to frame and exact on average. So each reading is
// moved back by the reported latency, the position runs on between readings at the
// playback rate, drifts are pulled in a little at each new reading, large jumps (a stall,
// a seek) are taken at once, and the result never runs backwards while playing.
//
// Positions are in clip sample frames; a looping clip wraps at its length.
namespace engine {

struct HeardPositionInput {
  double offset = 0;         // the mixer's offset, clip frames (fractional with a pitch)
  double latency = 0;        // seconds from the mixer to the speaker
  double now = 0;            // steady clock, seconds
  double rate = 44100;       // clip frames per second of playback (frequency × pitch)
  double length = 0;         // clip frames
  bool loop = false;
  bool paused = false;       // the position holds (at the offset, no latency taken off)
};

class HeardPosition {
 public:
  // Forgets the history: call on play, seek, stop and clip changes (not on pause or resume,
  // so the position does not step back when a paused source plays on).
  void Reset() { *this = HeardPosition{}; }
  // The heard position of a playing or paused source.
  [[nodiscard]] double Update(const HeardPositionInput& in);

 private:
  static double Wrap(double unwrapped, const HeardPositionInput& in);

  bool started_ = false;
  double lastOffset_ = 0;   // last raw reading, as reported
  double wraps_ = 0;        // loops completed, in clip frames
  double anchor_ = 0;       // estimated heard position (unwrapped) at anchorTime_
  double anchorTime_ = 0;
  double lastResult_ = 0;   // unwrapped, for the no-backwards rule
};

}  // namespace engine
