#include "content/synth/BinaryContentFile.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "content/synth/BufferRecycler.h"
#include "content/synth/Utf8Text.h"

namespace Orbrook::Synth::BinaryContent {
namespace {

using ChannelKind = BinaryContentHelper::MidiChannelEvent;
using MetaKind = BinaryContentHelper::MidiMetaEvent;

[[noreturn]] void PastEnd() { throw BinaryContentReadError("Event runs past the end of its track chunk"); }

void AddProgram(std::vector<std::uint8_t>& list, std::uint8_t program) {
  if (std::find(list.begin(), list.end(), program) == list.end()) list.push_back(program);
}

// Bounds-checked access to one track chunk.
class Chunk {
 public:
  explicit Chunk(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  [[nodiscard]] size_t Size() const { return bytes_.size(); }
  [[nodiscard]] std::uint8_t At(size_t index) const {
    if (index >= bytes_.size()) PastEnd();
    return bytes_[index];
  }
  // `count` bytes from `index`, all inside the chunk.
  [[nodiscard]] std::span<const std::uint8_t> Range(size_t index, size_t count) const {
    if (index > bytes_.size() || count > bytes_.size() - index) PastEnd();
    return bytes_.subspan(index, count);
  }
  [[nodiscard]] std::span<const std::uint8_t> All() const { return bytes_; }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Reads a meta event whose type byte is at `data`; returns where the next event starts.
size_t ReadMeta(const Chunk& chunk, size_t data, BinaryContentEvent& event, BinaryContentTrack& track) {
  const std::uint8_t type = chunk.At(data);
  const std::uint8_t length = chunk.At(data + 1);
  const size_t payload = data + 2;
  auto& params = event.Parameters;
  auto text = [&] { return DecodeUtf8(chunk.Range(payload, length)); };
  switch (type) {
    case 0x00:
      event.midiMetaEvent = MetaKind::Sequence_Number;
      (void)chunk.Range(payload, length);
      return payload + length;
    case 0x01:
    case 0x02:
    case 0x03: {
      event.midiMetaEvent = type == 0x01 ? MetaKind::Text_Event
                            : type == 0x02 ? MetaKind::Copyright_Notice
                                           : MetaKind::Sequence_Or_Track_Name;
      event.parameter1 = length;
      params.SetByte(0, length);
      std::string value = text();
      if (type == 0x03) track.trackName = value;
      params.SetText(1, std::move(value));
      return payload + length;
    }
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x07: {
      static constexpr MetaKind kinds[] = {MetaKind::Instrument_Name, MetaKind::Lyric_Text, MetaKind::Marker_Text,
                                           MetaKind::Cue_Point};
      event.midiMetaEvent = kinds[type - 0x04];
      std::string value = text();
      if (type == 0x05) track.lyricText = value;
      if (type == 0x06) track.markerText = value;
      params.SetText(0, std::move(value));
      return payload + length;
    }
    case 0x20:  // one data byte, whatever the length says
      event.midiMetaEvent = MetaKind::Midi_Channel_Prefix_Assignment;
      event.parameter1 = length;
      params.SetByte(0, length);
      params.SetByte(1, chunk.At(payload));
      return payload + 1;
    case 0x2F:  // no data taken, whatever the length says
      event.midiMetaEvent = MetaKind::End_of_Track;
      return payload;
    case 0x51: {  // three data bytes, whatever the length says
      event.midiMetaEvent = MetaKind::Tempo;
      const auto b = chunk.Range(payload, 3);
      params.SetByte(4, length);
      params.SetUInt(0, (std::uint32_t{b[0]} << 16) | (std::uint32_t{b[1]} << 8) | b[2]);
      return payload + 3;
    }
    case 0x54:
    case 0x58:
    case 0x59: {
      event.midiMetaEvent = type == 0x54 ? MetaKind::Smpte_Offset
                            : type == 0x58 ? MetaKind::Time_Signature
                                           : MetaKind::Key_Signature;
      const auto b = chunk.Range(payload, length);
      for (size_t i = 0; i < std::min<size_t>(length, 4); ++i) params.SetByte(i, b[i]);
      return payload + length;
    }
    case 0x7F:
      event.midiMetaEvent = MetaKind::Sequencer_Specific_Event;
      params.SetByte(4, length);
      params.SetBytes(0, chunk.Range(payload, length));
      return payload + length;
    default:  // unknown meta type: skipped whole, both kinds stay None
      (void)chunk.Range(payload, length);
      return payload + length;
  }
}

// Reads a channel event of `status` whose data start at `data`; returns the next position.
size_t ReadChannel(const Chunk& chunk, std::uint8_t status, size_t data, BinaryContentEvent& event,
                   BinaryContentTrack& track) {
  const std::uint8_t channel = BinaryContentFile::GetChannel(status);
  auto& params = event.Parameters;
  event.channel = channel;
  const std::uint8_t d1 = chunk.At(data);
  switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xB0: {
      const std::uint8_t d2 = chunk.At(data + 1);
      if ((status & 0xF0) == 0x90) {
        ++track.notesPlayed;
        event.midiChannelEvent = d2 == 0 ? ChannelKind::Note_Off : ChannelKind::Note_On;
      } else {
        event.midiChannelEvent = (status & 0xF0) == 0x80 ? ChannelKind::Note_Off : ChannelKind::Controller;
      }
      event.parameter1 = d1;
      event.parameter2 = d2;
      params.SetFreshBytes(3, channel, d1, d2);
      return data + 2;
    }
    case 0xA0:
      event.midiChannelEvent = ChannelKind::Note_Aftertouch;
      event.parameter1 = d1;
      event.parameter2 = chunk.At(data + 1);
      params.SetFreshBytes(1, channel);
      return data + 2;
    case 0xC0:
      event.midiChannelEvent = ChannelKind::Program_Change;
      event.parameter1 = d1;
      params.SetFreshBytes(2, channel, d1);
      AddProgram(channel == 9 ? track.drumPrograms : track.programs, d1);
      return data + 1;
    case 0xD0:
      event.midiChannelEvent = ChannelKind::Channel_Aftertouch;
      event.parameter1 = d1;
      params.SetFreshBytes(1, channel);
      return data + 1;
    default: {  // 0xE0
      const std::uint8_t d2 = chunk.At(data + 1);
      event.midiChannelEvent = ChannelKind::Pitch_Bend;
      event.parameter1 = d1;
      event.parameter2 = d2;
      params.SetFreshBytes(1, channel);
      // -1 up to just below 1: 1/8192 per step around the centre value 8192.
      params.SetDouble(1, ((d2 * 128 + d1) - 8192) * 0.0001220703125);
      return data + 2;
    }
  }
}


struct Timed {
  std::uint32_t tick;
  std::uint32_t index;  // into the combined event list
};

// Stable merge of a[0..na) and b[0..nb) into out (ties: a first), without branches on the
// data: the order of interleaved tracks is unpredictable, so a mispredicted branch per event
// would cost more than the merge itself.
void MergeRuns(const Timed* a, size_t na, const Timed* b, size_t nb, Timed* out) {
  const Timed* aEnd = a + na;
  const Timed* bEnd = b + nb;
  while (a != aEnd && b != bEnd) {
    const bool takeB = b->tick < a->tick;
    *out++ = takeB ? *b : *a;
    b += takeB;
    a += !takeB;
  }
  out = std::copy(a, aEnd, out);
  std::copy(b, bEnd, out);
}

}  // namespace

BinaryContentTrack::~BinaryContentTrack() {
  BufferRecycler<BinaryContentEvent*>::Give(midiEvents);
  BufferRecycler<BinaryContentEvent>::Give(ownedEvents_);
}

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
  BinaryContentStream stream(bytes);
  try {
    loadStream(stream);
  } catch (const std::bad_alloc&) {
    stream.Close();
    throw BinaryContentLoadError("Out of memory");
  } catch (const std::exception& error) {
    stream.Close();
    throw BinaryContentLoadError(error.what());
  }
  stream.Close();
}

std::uint32_t BinaryContentFile::ReadDeltaTime(std::span<const std::uint8_t> data, size_t currentIndex,
                                               std::uint16_t& numOfBytes) {
  std::uint32_t value = 0;
  for (std::uint16_t i = 0; i < 4; ++i) {
    if (currentIndex + i >= data.size()) throw BinaryContentReadError("Delta time runs past the end of its track chunk");
    const std::uint8_t b = data[currentIndex + i];
    value = (value << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) {
      numOfBytes = static_cast<std::uint16_t>(i + 1);
      return value;
    }
  }
  throw BinaryContentReadError("Invalid Var Int");
}

BinaryContentTrack BinaryContentFile::ReadTrack(std::span<const std::uint8_t> bytes) {
  const Chunk chunk(bytes);
  BinaryContentTrack track;
  // The shortest event takes 2 bytes (a one-byte delta and a running-status program change),
  // so this never reallocates (the events' addresses must stay put).
  track.ownedEvents_ = BufferRecycler<BinaryContentEvent>::Take(chunk.Size() / 2 + 1);
  auto& events = track.ownedEvents_;
  size_t pos = 0;
  int runningStatus = -1;  // none seen yet in this track
  std::uint64_t ticks = 0;
  while (pos < chunk.Size()) {
    std::uint32_t delta = bytes[pos];
    if (delta < 0x80) {
      ++pos;  // the common one-byte delta
    } else {
      std::uint16_t deltaBytes = 0;
      delta = ReadDeltaTime(chunk.All(), pos, deltaBytes);
      pos += deltaBytes;
    }
    BinaryContentEvent& event = events.emplace_back();
    event.sampleTime = delta;
    event.deltaTime = delta;
    ticks += delta;
    event.deltaTimeFromStart = ticks;

    const std::uint8_t q = chunk.At(pos);
    std::uint8_t status = 0;
    size_t data = 0;
    if (q & 0x80) {
      status = q;
      runningStatus = q;
      data = pos + 1;
    } else {
      // A data byte before any status byte has no meaning: the file is rejected.
      if (runningStatus < 0) throw BinaryContentReadError("Data byte without a status byte");
      status = static_cast<std::uint8_t>(runningStatus);
      data = pos;
    }

    if (status == 0xFF) {
      pos = ReadMeta(chunk, data, event, track);
    } else if (status >= 0xF0) {
      // System exclusive: up to and including the first 0xF7, scanning from the byte before
      // the data (the status byte itself unless running status applies).
      size_t end = data - 1;
      while (chunk.At(end) != 0xF7) ++end;
      pos = end + 1;
    } else {
      pos = ReadChannel(chunk, status, data, event, track);
    }
    track.totalTime += event.sampleTime;
  }
  track.midiEvents = BufferRecycler<BinaryContentEvent*>::Take(events.size());
  for (auto& event : events) track.midiEvents.push_back(&event);
  return track;
}

void BinaryContentFile::loadStream(BinaryContentStream& stream) {
  combinedTrack.reset();
  static constexpr std::uint8_t kHeaderId[] = {'M', 'T', 'h', 'd'};
  static constexpr std::uint8_t kTrackId[] = {'M', 'T', 'r', 'k'};
  if (stream.Remaining() < 4 || std::memcmp(stream.Read(4).data(), kHeaderId, 4) != 0) {
    throw BinaryContentReadError("Not a valid midi file!");
  }
  BinaryContentHeader header;
  (void)stream.ReadUInt32();  // the header length: the body is taken to be 6 bytes
  header.setMidiFormat(stream.ReadUInt16());
  const auto trackCount = static_cast<std::int16_t>(stream.ReadUInt16());
  if (trackCount < 0) throw BinaryContentReadError("Negative track count");
  const std::uint16_t division = stream.ReadUInt16();
  header.deltaTicksPerQuarterNote = division & 0x7FFF;
  header.TimeFormat = (division & 0x8000) ? BinaryContentHelper::MidiTimeFormat::FamesPerSecond
                                          : BinaryContentHelper::MidiTimeFormat::TicksPerBeat;

  std::vector<BinaryContentTrack> read;
  read.reserve(static_cast<size_t>(trackCount));
  for (int i = 0; i < trackCount; ++i) {
    if (stream.Remaining() < 4) throw BinaryContentReadError("Track chunk missing at the end of the file");
    if (std::memcmp(stream.Read(4).data(), kTrackId, 4) != 0) throw BinaryContentReadError("Invalid track!");
    const std::uint32_t length = stream.ReadUInt32();
    if (length > stream.Remaining()) throw BinaryContentReadError("Track chunk runs past the end of the file");
    read.push_back(ReadTrack(stream.Read(length)));
  }
  mheader = header;
  tracks = std::move(read);
}

void BinaryContentFile::CombineTracks() {
  if (tracks.size() < 2) return;
  auto combined = std::make_unique<BinaryContentTrack>();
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
  // tick order, so this is a stable merge of the tracks' runs, pairwise and branch-free;
  // otherwise each run is stable-sorted first.
  std::vector<BinaryContentEvent*> all = BufferRecycler<BinaryContentEvent*>::Take(total);
  std::vector<Timed> order = BufferRecycler<Timed>::Take(total);
  std::vector<size_t> runs;  // start of each track's run
  for (const auto& track : tracks) {
    const size_t start = order.size();
    std::uint32_t sum = 0;
    for (BinaryContentEvent* event : track.midiEvents) {
      sum += event->sampleTime;
      order.push_back({sum, static_cast<std::uint32_t>(all.size())});
      all.push_back(event);
    }
    if (track.totalTime > 0xFFFFFFFFull) {
      std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(start), order.end(),
                       [](const Timed& x, const Timed& y) { return x.tick < y.tick; });
    }
    if (start != order.size()) runs.push_back(start);
  }
  if (runs.size() > 1) {
    std::vector<Timed> merged = BufferRecycler<Timed>::Take(order.size());
    merged.resize(order.size());
    while (runs.size() > 1) {
      std::vector<size_t> next;
      for (size_t r = 0; r < runs.size(); r += 2) {
        const size_t begin = runs[r];
        const size_t middle = r + 1 < runs.size() ? runs[r + 1] : order.size();
        const size_t end = r + 2 < runs.size() ? runs[r + 2] : order.size();
        MergeRuns(order.data() + begin, middle - begin, order.data() + middle, end - middle, merged.data() + begin);
        next.push_back(begin);
      }
      order.swap(merged);
      runs.swap(next);
    }
    BufferRecycler<Timed>::Give(merged);
  }

  combined->midiEvents = BufferRecycler<BinaryContentEvent*>::Take(total);
  combined->midiEvents.resize(order.size());
  BinaryContentEvent** out = combined->midiEvents.data();
  std::uint32_t previous = 0;
  std::uint64_t totalTime = 0;  // kept local: the event writes could alias the track's fields
  for (const Timed& timed : order) {
    BinaryContentEvent* event = all[timed.index];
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
  if (!combinedTrack) CombineTracks();
  return combinedTrack.get();
}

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
