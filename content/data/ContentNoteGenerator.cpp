#include "content/data/ContentNoteGenerator.h"

#include <optional>

#include "content/data/NoteGenerationError.h"
#include "content/synth/BinaryContentDecoder.h"
#include "content/synth/BufferRecycler.h"
#include "content/synth/TickMerge.h"
#include "engine/core/Log.h"

namespace Orbrook::Data {
namespace BC = Orbrook::Synth::BinaryContent;
namespace {

// A vector whose memory goes back to the reader's recycler when it is dropped.
template <class T>
struct Recycled : std::vector<T> {
  Recycled() = default;
  Recycled(const Recycled&) = delete;
  Recycled& operator=(const Recycled&) = delete;
  ~Recycled() { BC::BufferRecycler<T>::Give(*this); }
  void Take(size_t capacity) { static_cast<std::vector<T>&>(*this) = BC::BufferRecycler<T>::Take(capacity); }
};

// A note-on or note-off; left unset by default, so that sizing a scratch buffer writes
// nothing (every slot read has been written before).
struct NoteEvent {
  NoteEvent() {}      // NOLINT: deliberately not `= default`
  std::uint64_t tick;  // from the start of the event's track
  std::uint16_t key;   // the note number, | NoteEvents::kOn for a note-on
};

// One slot of the pairing's note-on stacks, likewise left unset.
struct Link {
  Link() {}  // NOLINT: deliberately not `= default`
  std::uint32_t below;
};

// What a beat map needs of a MIDI file, kept while the file is decoded: the note-on and
// note-off events as small parallel arrays (the others are checked and dropped), the first
// tempo, and the number of tracks. The decoder is the full reader's, so the same files fail
// with the same causes. The arrays are written through plain pointers into room reserved up
// front: a vector's size check per event, and its size field reloaded after every store
// that might alias it, cost more than the decoding.
class NoteEvents {
 public:
  static constexpr std::uint16_t kOn = 0x100;  // in `keys`, above the note number

  std::optional<std::uint32_t> firstTempo;
  size_t trackCount = 0;
  Recycled<BC::Timed> order;                  // (tick, event): by track, then combined
  Recycled<NoteEvent> notes;                  // by event, in file order

  // A note event takes at least 3 bytes (a one-byte delta and two data bytes under running
  // status), so this much room is never outgrown.
  void Reserve(size_t fileBytes) {
    const size_t most = fileBytes / 3 + 1;
    order.Take(most);
    notes.Take(most);
    order.resize(most);
    notes.resize(most);
    orderBegin_ = order.data();
    orderEnd_ = orderBegin_;
    notes_ = notes.data();
  }
  [[nodiscard]] size_t Count() const { return static_cast<size_t>(orderEnd_ - orderBegin_); }

  // Puts `order` into the combined track's order.
  void Combine() {
    order.resize(Count());
    std::vector<size_t> starts;
    starts.reserve(runs_.size());
    for (size_t r = 0; r < runs_.size(); ++r) {
      const size_t begin = runs_[r];
      const size_t end = r + 1 < runs_.size() ? runs_[r + 1] : order.size();
      if (begin == end) continue;
      // Past 2^32 ticks the 32-bit sums wrap and the run is no longer in order.
      if (notes_[end - 1].tick > 0xFFFFFFFFull) BC::SortRunIfNeeded(order, begin);
      starts.push_back(begin);
    }
    BC::MergeAllRuns(order, starts);
  }

  void Tracks(size_t count) { runs_.reserve(count); }
  void Track(size_t) {
    ++trackCount;
    runs_.push_back(Count());
  }
  void Channel(std::uint32_t, std::uint64_t tick, std::uint8_t status, std::uint8_t d1, std::uint8_t d2) {
    const std::uint8_t type = status & 0xF0;
    if (type != 0x80 && type != 0x90) return;
    const bool on = type == 0x90 && d2 != 0;  // a note-on of velocity 0 is a note-off
    const auto index = static_cast<std::uint32_t>(orderEnd_ - orderBegin_);
    *orderEnd_++ = {static_cast<std::uint32_t>(tick), index};
    notes_[index].tick = tick;
    notes_[index].key = static_cast<std::uint16_t>(d1 | (on ? kOn : 0));
  }
  void Meta(std::uint32_t, std::uint64_t, std::uint8_t type, std::uint8_t, std::span<const std::uint8_t> data) {
    if (type == 0x51 && !firstTempo) {
      firstTempo = (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2];
    }
  }
  void SystemExclusive(std::uint32_t, std::uint64_t) {}
  void Unknown(std::uint32_t, std::uint64_t) {}

 private:
  std::vector<size_t> runs_;  // where each track's events start in `order`
  BC::Timed* orderBegin_ = nullptr;
  BC::Timed* orderEnd_ = nullptr;
  NoteEvent* notes_ = nullptr;
};

// A closed note: its note-on and note-off, as event indexes.
struct ClosedNote {
  ClosedNote() {}  // NOLINT: left unset, as every slot read has been written before
  std::uint32_t on;
  std::uint32_t off;
};

// Pairs every note-off with the last open note-on of its number, in the combined order, and
// lists the closed notes whose number `wanted` marks, in the order of their note-offs.
// Raises NoteGenerationError for a note-off whose number has no open note-on.
// The open note-ons of each number form a stack, linked through `below` (the note-on opened
// before it). Every step is branch-free, as note-ons and note-offs and the wanted and other
// numbers alternate unpredictably: `none` (one past the last event) stands for an empty
// stack and has a slot in `below`, and every note-off is written to `closed`, which only
// advances past the wanted ones.
void PairNotes(const NoteEvents& events, const std::array<std::uint8_t, 256>& wanted, Recycled<Link>& below,
               Recycled<ClosedNote>& closed) {
  const auto none = static_cast<std::uint32_t>(events.order.size());
  below.Take(events.order.size() + 1);
  below.resize(events.order.size() + 1);
  closed.Take(events.order.size() + 1);  // room for every event, and the one written last
  closed.resize(events.order.size() + 1);
  std::array<std::uint32_t, 256> top;
  top.fill(none);
  Link* stack = below.data();
  stack[none].below = none;
  const NoteEvent* notes = events.notes.data();
  ClosedNote* out = closed.data();
  for (const BC::Timed& timed : events.order) {
    const std::uint32_t index = timed.index;
    const std::uint16_t key = notes[index].key;
    const std::uint8_t number = static_cast<std::uint8_t>(key);
    const std::uint32_t on = key >> 8;  // 1 for a note-on
    const std::uint32_t open = top[number];
    stack[index].below = open;  // read only if this is a note-on
    const std::uint32_t popped = stack[open].below;
    // A select by arithmetic: compilers turn `on ? index : popped` back into a branch.
    top[number] = popped ^ ((popped ^ index) & (0u - on));
    // Bitwise, not short-circuit: one rarely taken branch instead of one per note-on.
    const std::uint32_t off = on ^ 1u;
    if (off & static_cast<std::uint32_t>(open == none)) [[unlikely]] {
      throw NoteGenerationError(engine::Concat("Note off without an open note on (note ", static_cast<int>(number), ")"));
    }
    out->on = open;
    out->off = index;
    out += off & wanted[number];
  }
  closed.resize(static_cast<size_t>(out - closed.data()));
}

}  // namespace

Difficulty ContentNoteGenerator::GetSuitableDifficulty(std::uint8_t note) {
  for (size_t i = 0; i < kLowestNotes.size(); ++i) {
    if (note >= kLowestNotes[i] && note <= kHighestNotes[i]) return static_cast<Difficulty>(i);
  }
  return Difficulty::Easy;
}

void ContentNoteGenerator::GenerateNotes(std::span<const std::uint8_t> source, Difficulty difficulty,
                                         const ProgressCallback& OnProgress, const CompleteCallback& OnComplete,
                                         const ErrorCallback& OnError) {
  if (source.empty()) {
    engine::Log::Warning("Trying to parse note data from empty MIDI content, stopping progress...");
    if (OnError) OnError("MIDI file is empty");
    return;
  }
  NoteEvents events;
  BC::BinaryContentHeader header;
  BC::ReadAsContentFile(source, [&](BC::BinaryContentStream& stream) {
    events.Reserve(source.size());
    BC::DecodeFile(stream, header, events);
  });

  // Only the first tempo event counts (tracks in order, as they are not combined yet).
  const std::uint32_t mpqn = events.firstTempo.value_or(500000);

  // The division word is always taken as ticks per quarter note. Without any ticks every
  // time would be infinite or not a number, so such a file has no usable beat map.
  const std::int32_t ticksPerQuarter = header.deltaTicksPerQuarterNote;
  if (ticksPerQuarter == 0) throw NoteGenerationError("MIDI file has 0 ticks per quarter note");
  const float secondsPerTick =
      static_cast<float>(static_cast<double>(mpqn) / 1000000.0) / static_cast<float>(ticksPerQuarter);

  if (events.trackCount < 2) throw NoteGenerationError("MIDI file has fewer than two tracks");
  events.Combine();

  // The difficulty of every note number, looked up once instead of scanning the bands per note.
  std::array<std::uint8_t, 256> wanted{};
  for (size_t note = 0; note < wanted.size(); ++note) {
    wanted[note] = GetSuitableDifficulty(static_cast<std::uint8_t>(note)) == difficulty ? 1 : 0;
  }
  Recycled<Link> below;
  Recycled<ClosedNote> closed;
  PairNotes(events, wanted, below, closed);

  const NoteEvent* read = events.notes.data();
  std::vector<NoteData> notes(closed.size());
  for (size_t i = 0; i < closed.size(); ++i) {
    const std::uint64_t start = read[closed[i].on].tick;
    const std::uint64_t length = read[closed[i].off].tick - start;  // unsigned, as stored
    const auto number = static_cast<std::uint8_t>(read[closed[i].off].key);
    NoteData& note = notes[i];
    note.timeAppear = secondsPerTick * static_cast<float>(static_cast<double>(start));
    note.duration = length > kShortNoteTicks ? secondsPerTick * static_cast<float>(static_cast<double>(length)) : 0.0f;
    note.type = note.duration > 0 ? NoteDataType::Multi : NoteDataType::Single;
    note.nodeID = number;
    note.stringIndex = number % 12;
    note.noteOrder = static_cast<std::int32_t>(i);
  }

  if (OnProgress) OnProgress(1.0f, notes);
  if (OnComplete) OnComplete(std::move(notes));
}

}  // namespace Orbrook::Data
