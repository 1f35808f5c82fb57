/*
 * Turns MIDI bytes into tracks of event records and, on request, into one track merged by time.
 * Loading runs from the constructor through loadStream to DecodeFile, which calls TrackBuilder for
 * each track and event; the results are stored only once the whole decode has succeeded. Events
 * live in their own track's ownedEvents_, and the midiEvents lists, the combined track's included,
 * only point at them, so those buffers must not reallocate while pointers exist. Combining
 * overwrites sampleTime in the shared events, while deltaTime keeps the delta as read.
 */
#include "content/synth/BinaryContentFile.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "content/synth/BinaryContentDecoder.h"
#include "content/synth/BufferRecycler.h"
#include "content/synth/TickMerge.h"
#include "content/synth/Utf8Text.h"

namespace Orbrook::Synth::BinaryContent {
namespace {

using ChannelKind = BinaryContentHelper::MidiChannelEvent;
using MetaKind = BinaryContentHelper::MidiMetaEvent;

// Appends a program only on its first appearance, so the list keeps the order of first use.
void AddProgram(std::vector<std::uint8_t>& list, std::uint8_t program) {
  if (std::find(list.begin(), list.end(), program) == list.end()) list.push_back(program);
}

}  // namespace

// Builds the full event records of every track from the decoder's calls.
class BinaryContentFile::TrackBuilder {
 public:
  explicit TrackBuilder(std::vector<BinaryContentTrack>& tracks) : tracks_(tracks) {}

  void Tracks(size_t count) { tracks_.reserve(count); }
  void Track(size_t chunkSize) {
    // Closes the previous track while track_ still points at it; before the first track this does
    // nothing.
    Finish();
    track_ = &tracks_.emplace_back();
    // The shortest event takes 2 bytes (a one-byte delta and a running-status program
    // change), so this never reallocates (the events' addresses must stay put).
    track_->ownedEvents_ = BufferRecycler<BinaryContentEvent>::Take(chunkSize / 2 + 1);
  }
  // Lists the last track's events; the decoder calls Track for the next one.
  void Finish() {
    // Null when the file had no tracks or the last one is already closed, so an extra call is
    // harmless.
    if (!track_) return;
    auto& events = track_->ownedEvents_;
    // The sum of the appended delta times is the last event's tick; counted here rather than
    // per event, where each update waited for the one before it.
    track_->totalTime = events.empty() ? 0 : events.back().deltaTimeFromStart;
    track_->notesPlayed = notesPlayed_;
    notesPlayed_ = 0;
    // The list is built only now, when the track's events are complete and their addresses final.
    track_->midiEvents = BufferRecycler<BinaryContentEvent*>::Take(events.size());
    track_->midiEvents.resize(events.size());
    BinaryContentEvent** out = track_->midiEvents.data();
    for (auto& event : events) *out++ = &event;
    track_ = nullptr;
  }

  void Channel(std::uint32_t delta, std::uint64_t tick, std::uint8_t status, std::uint8_t d1, std::uint8_t d2) {
    BinaryContentEvent& event = Append(delta, tick);
    const std::uint8_t channel = GetChannel(status);
    auto& params = event.Parameters;
    event.channel = channel;
    event.parameter1 = d1;
    // The high four bits give the kind and the low four the channel: 0x93 is a note on for channel
    // 3. The decoder passes only 0x80 to 0xEF here, so the default case can only be 0xE0.
    switch (status & 0xF0) {
      case 0x80:
      case 0x90:
      case 0xB0:
        if ((status & 0xF0) == 0x90) {
          // Counts each 0x90 event whatever its velocity: a note started and ended by 0x90 with
          // velocities 100 and 0 adds 2, while an ending 0x80 adds nothing.
          ++notesPlayed_;
          // By MIDI convention a note on with velocity 0 ends the note.
          event.midiChannelEvent = d2 == 0 ? ChannelKind::Note_Off : ChannelKind::Note_On;
        } else {
          event.midiChannelEvent = (status & 0xF0) == 0x80 ? ChannelKind::Note_Off : ChannelKind::Controller;
        }
        event.parameter2 = d2;
        params.SetFreshBytes(3, channel, d1, d2);
        break;
      case 0xA0:
        event.midiChannelEvent = ChannelKind::Note_Aftertouch;
        event.parameter2 = d2;
        // Only the channel goes into Parameters here; the note and pressure are read from
        // parameter1 and parameter2.
        params.SetFreshBytes(1, channel);
        break;
      case 0xC0:
        event.midiChannelEvent = ChannelKind::Program_Change;
        params.SetFreshBytes(2, channel, d1);
        // Channels count from 0, so 9 is the General MIDI percussion channel.
        AddProgram(channel == 9 ? track_->drumPrograms : track_->programs, d1);
        break;
      case 0xD0:
        event.midiChannelEvent = ChannelKind::Channel_Aftertouch;
        params.SetFreshBytes(1, channel);
        break;
      default:  // 0xE0
        event.midiChannelEvent = ChannelKind::Pitch_Bend;
        event.parameter2 = d2;
        params.SetFreshBytes(1, channel);
        // -1 up to just below 1: 1/8192 per step around the centre value 8192.
        params.SetDouble(1, ((d2 * 128 + d1) - 8192) * 0.0001220703125);
        break;
    }
  }

  // length is the byte written in the file, while data holds what the decoder took. They can
  // differ for Tempo and channel-prefix events, whose 3 and 1 data bytes are present even when
  // length is 0.
  void Meta(std::uint32_t delta, std::uint64_t tick, std::uint8_t type, std::uint8_t length,
            std::span<const std::uint8_t> data) {
    BinaryContentEvent& event = Append(delta, tick);
    auto& params = event.Parameters;
    switch (type) {
      case 0x00:
        event.midiMetaEvent = MetaKind::Sequence_Number;
        break;
      case 0x01:
      case 0x02:
      case 0x03: {
        event.midiMetaEvent = type == 0x01 ? MetaKind::Text_Event
                              : type == 0x02 ? MetaKind::Copyright_Notice
                                             : MetaKind::Sequence_Or_Track_Name;
        event.parameter1 = length;
        params.SetByte(0, length);
        std::string value = DecodeUtf8(data);
        // Copied before the move below empties value. A later name event in the same track
        // replaces this one, as it does for the lyric and marker texts.
        if (type == 0x03) track_->trackName = value;
        params.SetText(1, std::move(value));
        break;
      }
      case 0x04:
      case 0x05:
      case 0x06:
      case 0x07: {
        static constexpr MetaKind kinds[] = {MetaKind::Instrument_Name, MetaKind::Lyric_Text, MetaKind::Marker_Text,
                                             MetaKind::Cue_Point};
        // The table follows the type numbers from 0x04 on, so type 0x06 takes entry 2,
        // Marker_Text.
        event.midiMetaEvent = kinds[type - 0x04];
        std::string value = DecodeUtf8(data);
        if (type == 0x05) track_->lyricText = value;
        if (type == 0x06) track_->markerText = value;
        params.SetText(0, std::move(value));
        break;
      }
      case 0x20:
        event.midiMetaEvent = MetaKind::Midi_Channel_Prefix_Assignment;
        event.parameter1 = length;
        params.SetByte(0, length);
        params.SetByte(1, data[0]);
        break;
      case 0x2F:
        event.midiMetaEvent = MetaKind::End_of_Track;
        break;
      case 0x51:
        event.midiMetaEvent = MetaKind::Tempo;
        params.SetByte(4, length);
        // Microseconds per quarter note, high byte first: 0x07 0xA1 0x20 gives 500000, which is
        // 120 beats per minute.
        params.SetUInt(0, (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2]);
        break;
      case 0x54:
      case 0x58:
      case 0x59:
        event.midiMetaEvent = type == 0x54 ? MetaKind::Smpte_Offset
                              : type == 0x58 ? MetaKind::Time_Signature
                                             : MetaKind::Key_Signature;
        // For these types data is exactly length bytes long, so the smaller bound keeps the index
        // inside it. A two-byte key signature fills slots 0 and 1; bytes after the fourth are not
        // stored.
        for (size_t i = 0; i < std::min<size_t>(length, 4); ++i) params.SetByte(i, data[i]);
        break;
      // The decoder sends types outside its table to Unknown, which leaves only 0x7F for this
      // case.
      default:  // 0x7F
        event.midiMetaEvent = MetaKind::Sequencer_Specific_Event;
        params.SetByte(4, length);
        params.SetBytes(0, data);
        break;
    }
  }

  // Both kinds stay None.
  void SystemExclusive(std::uint32_t delta, std::uint64_t tick) { Append(delta, tick); }
  // The event is kept for its delta: CombineTracks sums the deltas again, and without it every
  // later event of the track would move earlier.
  void Unknown(std::uint32_t delta, std::uint64_t tick) { Append(delta, tick); }

 private:
  // The returned reference stays valid because Track reserved room for the most events the chunk
  // can hold.
  BinaryContentEvent& Append(std::uint32_t delta, std::uint64_t tick) {
    BinaryContentEvent& event = track_->ownedEvents_.emplace_back();
    event.sampleTime = delta;
    event.deltaTime = delta;
    event.deltaTimeFromStart = tick;
    return event;
  }

  std::vector<BinaryContentTrack>& tracks_;
  // Null between tracks; Append and the event calls need it set by Track.
  BinaryContentTrack* track_ = nullptr;
  std::uint32_t notesPlayed_ = 0;  // of the track being read
};

// Hands both buffers to the recycler, from which later loads and merges take theirs. A combined
// track has no events of its own, only the pointer list.
BinaryContentTrack::~BinaryContentTrack() {
  BufferRecycler<BinaryContentEvent*>::Give(midiEvents);
  BufferRecycler<BinaryContentEvent>::Give(ownedEvents_);
}

// Returns this track's own buffers before taking over the other's. Moving ownedEvents_ hands over
// its storage without moving the events, so the pointers in midiEvents stay valid. The self check
// keeps a track from giving away the buffers it is about to use.
BinaryContentTrack& BinaryContentTrack::operator=(BinaryContentTrack&& other) noexcept {
  if (this != &other) {
    BufferRecycler<BinaryContentEvent*>::Give(midiEvents);
    BufferRecycler<BinaryContentEvent>::Give(ownedEvents_);
    notesPlayed = other.notesPlayed;
    totalTime = other.totalTime;
    programs = std::move(other.programs);
    drumPrograms = std::move(other.drumPrograms);
    midiEvents = std::move(other.midiEvents);
    trackName = std::move(other.trackName);
    lyricText = std::move(other.lyricText);
    markerText = std::move(other.markerText);
    ownedEvents_ = std::move(other.ownedEvents_);
  }
  return *this;
}

BinaryContentFile::BinaryContentFile(std::span<const std::uint8_t> bytes) {
  ReadAsContentFile(bytes, [this](BinaryContentStream& stream) { loadStream(stream); });
}

std::uint32_t BinaryContentFile::ReadDeltaTime(std::span<const std::uint8_t> data, size_t currentIndex,
                                               std::uint16_t& numOfBytes) {
  // Example: bytes 0x81 0x48 give 1 * 128 + 72 = 200 and set numOfBytes to 2. When it throws,
  // numOfBytes is left untouched.
  return decoder_detail::ReadVarInt(data, currentIndex, numOfBytes);
}

void BinaryContentFile::loadStream(BinaryContentStream& stream) {
  // The combined track points into the events of the current tracks, so it must go before they are
  // replaced.
  combinedTrack.reset();
  BinaryContentHeader header;
  std::vector<BinaryContentTrack> read;
  // Decoding fills locals, so an exception leaves mheader and tracks untouched.
  TrackBuilder builder(read);
  DecodeFile(stream, header, builder);
  // The decoder announces only the start of a track, so the last one has to be closed here.
  builder.Finish();
  mheader = header;
  tracks = std::move(read);
}

// Takes sampleTime as the delta within each track, which holds only until the first merge rewrites
// it. CombinedTrack therefore calls this only while there is no combined track.
void BinaryContentFile::CombineTracks() {
  if (tracks.size() < 2) return;
  auto combined = std::make_unique<BinaryContentTrack>();
  // Starts from empty lists so that they hold only programs found in the tracks.
  combined->programs.clear();
  combined->drumPrograms.clear();
  size_t total = 0;
  for (const auto& track : tracks) {
    for (std::uint8_t p : track.programs) AddProgram(combined->programs, p);
    for (std::uint8_t p : track.drumPrograms) AddProgram(combined->drumPrograms, p);
    total += track.midiEvents.size();
    combined->notesPlayed += track.notesPlayed;
  }

  // Events are ordered by their absolute tick (the 32-bit running sum of their track's delta
  // times), ties in track order and then file order: a stable sort by tick of the tracks'
  // events laid end to end. While no track's sum wraps past 2^32 each track is already in
  // tick order, so this is a stable merge of the tracks' runs; otherwise a run is
  // stable-sorted first.
  std::vector<BinaryContentEvent*> all = BufferRecycler<BinaryContentEvent*>::Take(total);
  std::vector<Timed> order = BufferRecycler<Timed>::Take(total);
  std::vector<size_t> runs;  // start of each track's run
  runs.reserve(tracks.size());
  for (const auto& track : tracks) {
    const size_t start = order.size();
    std::uint32_t sum = 0;
    for (BinaryContentEvent* event : track.midiEvents) {
      sum += event->sampleTime;
      // The index is the event's place in all, taken before the push below. It grows in track
      // order, then file order, and still finds the event after the records are reordered.
      order.push_back({sum, static_cast<std::uint32_t>(all.size())});
      all.push_back(event);
    }
    if (track.totalTime > 0xFFFFFFFFull) SortRunIfNeeded(order, start);
    // An empty track adds no run, so each listed start has at least one record behind it.
    if (start != order.size()) runs.push_back(start);
  }
  MergeAllRuns(order, runs);

  combined->midiEvents = BufferRecycler<BinaryContentEvent*>::Take(total);
  combined->midiEvents.resize(order.size());
  BinaryContentEvent** out = combined->midiEvents.data();
  std::uint32_t previous = 0;
  std::uint64_t totalTime = 0;  // kept local: the event writes could alias the track's fields
  for (const Timed& timed : order) {
    BinaryContentEvent* event = all[timed.index];
    // Ticks 0, 96, 96, 240 become deltas 0, 96, 0, 144, and their sum is the last tick, 240.
    const std::uint32_t delta = timed.tick - previous;  // the delta from the event before
    event->sampleTime = delta;
    previous = timed.tick;
    totalTime += delta;
    *out++ = event;
  }
  combined->totalTime = totalTime;
  BufferRecycler<Timed>::Give(order);
  BufferRecycler<BinaryContentEvent*>::Give(all);
  combinedTrack = std::move(combined);
}

BinaryContentTrack* BinaryContentFile::CombinedTrack() {
  // Later calls return the same track; with fewer than two tracks the pointer stays null.
  if (!combinedTrack) CombineTracks();
  return combinedTrack.get();
}

// Both kinds must match, so a search for notes passes None as the meta kind and a search for Tempo
// passes None as the channel kind. None for both finds system-exclusive events and unknown meta
// types. The pointers refer to the stored events, so once the tracks are combined sampleTime is
// the combined delta even when the original tracks are scanned.
std::vector<BinaryContentEvent*> BinaryContentFile::getAllMidiEventsofType(
    BinaryContentHelper::MidiChannelEvent eventChannelType, BinaryContentHelper::MidiMetaEvent eventMetaType,
    bool isRequireOriginal) const {
  std::vector<BinaryContentEvent*> found;
  auto scan = [&](const BinaryContentTrack& track) {
    for (BinaryContentEvent* event : track.midiEvents) {
      if (event->midiChannelEvent == eventChannelType && event->midiMetaEvent == eventMetaType) found.push_back(event);
    }
  };
  if (combinedTrack && !isRequireOriginal) {
    scan(*combinedTrack);
  } else {
    for (const auto& track : tracks) scan(track);
  }
  return found;
}

}  // namespace Orbrook::Synth::BinaryContent
