/*
 * Turns a replay into bytes and back, with a checksum around the result. Encode writes the fields
 * through Writer and Seal adds the header and digest; Decode checks the frame from the outside in,
 * then DecodePayload reads the fields through Reader. The format has no field tags, so writing and
 * reading must name the same fields in the same order and widths, and a change to one side needs
 * the same change on the other and a new version number. Load and Save add only the file access.
 */
#include "game/ReplayFile.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/storage/DataFiles.h"

namespace {

constexpr std::uint8_t kMagic[4] = {'N', 'S', 'W', 'R'};
// Three fields of 4 bytes each; the payload starts at this offset.
constexpr std::size_t kHeaderSize = 12;  // magic, version, payload size
constexpr std::size_t kDigestSize = 32;

// Frame flags.
constexpr std::uint8_t kNewLength = 1;  // a new frame length follows
// Flags are single bits, so one byte can carry several: a first frame with events has 1 | 2 = 3.
constexpr std::uint8_t kHasInput = 2;   // events follow
constexpr std::uint8_t kPaused = 4;     // the application was paused
// Header flags.
constexpr std::uint8_t kDeclinesRevive = 1;

class Writer {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  // Shifting puts the lowest byte first whatever the byte order of the machine.
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
  // Values below 128 take a single byte.
  void Varint(std::uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<std::uint8_t>(v));
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short too: 0, -1, 1, -2
  // become 0, 1, 2, 3. A plain cast of -1 would take ten bytes.
  void SignedVarint(std::int64_t v) {
    Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
  }
  void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
  void Text(const std::string& text) {
    Varint(text.size());
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }
  void Bytes(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  std::vector<std::uint8_t>& Out() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads the payload; the first failure sticks and every later read gives zeros.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] bool Failed() const { return !error_.empty(); }
  [[nodiscard]] const std::string& Error() const { return error_; }
  // Keeps the first reason, since later failures are usually only its consequences.
  void Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }
  [[nodiscard]] std::size_t Left() const { return bytes_.size() - at_; }

  std::uint8_t U8() {
    if (Failed()) return 0;
    if (Left() < 1) {
      Fail("its contents end too early");
      return 0;
    }
    return bytes_[at_++];
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return v;
  }
  std::uint64_t U64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(U8()) << (8 * i);
    return v;
  }
  // Takes at most ten bytes, the last at shift 63. After a failure U8 gives 0, which has no
  // continuation bit, so the loop also ends when the bytes run out.
  std::uint64_t Varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = U8();
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail("a number in it is too long");
    return 0;
  }
  // Undoes the folding: 3 gives 1 ^ -1, which is -2.
  std::int64_t SignedVarint() {
    const std::uint64_t v = Varint();
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  // A count of items of at least `minBytes` each: never more than the bytes left could hold.
  std::size_t Count(std::size_t minBytes, const char* what) {
    // Dividing the bytes left avoids the overflow that n * minBytes could have. With 100 bytes
    // left and 16 per item, 6 passes and 7 fails. A failed count is returned as 0, so the caller's
    // loop does not run.
    const std::uint64_t n = Varint();
    if (!Failed() && n > Left() / minBytes) Fail(std::string("its count of ") + what + " is larger than the file");
    return Failed() ? 0 : static_cast<std::size_t>(n);
  }
  float F32(const char* what) {
    const float v = std::bit_cast<float>(U32());
    // NaN and infinity are refused here, so range checks made later on the value can rely on plain
    // comparisons.
    if (!std::isfinite(v)) Fail(std::string("it holds a broken number (") + what + ")");
    return v;
  }
  double F64(const char* what) {
    const double v = std::bit_cast<double>(U64());
    if (!std::isfinite(v)) Fail(std::string("it holds a broken number (") + what + ")");
    return v;
  }
  std::string Text(const char* what) {
    // Count has already held n to the bytes left, so the copy below cannot run past the end; the
    // length limit is checked before the string is built.
    const std::size_t n = Count(1, what);
    if (n > ReplayFile::kMaxText) {
      Fail(std::string("its ") + what + " is too long");
      return {};
    }
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return text;
  }
  void Bytes(std::span<std::uint8_t> out) {
    for (std::uint8_t& b : out) b = U8();
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  std::string error_;
};

// Writes keys, pointers and wheels, each list behind its count. ReadInput relies on this order and
// on the smallest size of each event.
void WriteInput(Writer& out, const engine::InputFrame& input) {
  out.Varint(input.keys.size());
  for (const engine::KeyEvent& key : input.keys) {
    out.U8(static_cast<std::uint8_t>(key.key));
    out.U8(static_cast<std::uint8_t>((key.down ? 1 : 0) | (key.repeat ? 2 : 0)));
  }
  out.Varint(input.pointers.size());
  for (const engine::PointerEvent& pointer : input.pointers) {
    out.U8(static_cast<std::uint8_t>(pointer.phase));
    out.SignedVarint(pointer.pointerId);
    out.F32(pointer.position.x);
    out.F32(pointer.position.y);
  }
  out.Varint(input.wheels.size());
  for (const engine::WheelEvent& wheel : input.wheels) {
    out.F32(wheel.position.x);
    out.F32(wheel.position.y);
    out.F32(wheel.delta.x);
    out.F32(wheel.delta.y);
  }
}

engine::InputFrame ReadInput(Reader& in) {
  engine::InputFrame input;
  // A key event is exactly 2 bytes: the code and its flags.
  const std::size_t keys = in.Count(2, "key events");
  for (std::size_t i = 0; i < keys && !in.Failed(); ++i) {
    const std::uint8_t code = in.U8();
    const std::uint8_t flags = in.U8();
    // Flags above 3 have bits other than down (1) and repeat (2). Failing does not leave the loop
    // at once: this event is still added, the next check ends the loop, and DecodePayload drops
    // the whole replay.
    if (code >= static_cast<std::uint8_t>(engine::Key::Count) || flags > 3) in.Fail("it holds an unknown key");
    input.keys.push_back({static_cast<engine::Key>(code), (flags & 1) != 0, (flags & 2) != 0});
  }
  // The smallest pointer event is 10 bytes: phase 1, id at least 1, position 8.
  const std::size_t pointers = in.Count(10, "pointer events");
  for (std::size_t i = 0; i < pointers && !in.Failed(); ++i) {
    const std::uint8_t phase = in.U8();
    const std::int64_t id = in.SignedVarint();
    const float x = in.F32("a pointer position");
    const float y = in.F32("a pointer position");
    if (phase > static_cast<std::uint8_t>(engine::PointerPhase::Cancel)) in.Fail("it holds an unknown pointer event");
    // Checked as 64 bits, before the cast to int below could change the value.
    if (id < -1000000 || id > 1000000) in.Fail("it holds an unknown pointer");
    input.pointers.push_back({static_cast<engine::PointerPhase>(phase), static_cast<int>(id), {x, y}});
  }
  // Four floats of 4 bytes each.
  const std::size_t wheels = in.Count(16, "wheel events");
  for (std::size_t i = 0; i < wheels && !in.Failed(); ++i) {
    engine::WheelEvent wheel;
    wheel.position.x = in.F32("a wheel position");
    wheel.position.y = in.F32("a wheel position");
    wheel.delta.x = in.F32("a wheel scroll");
    wheel.delta.y = in.F32("a wheel scroll");
    input.wheels.push_back(wheel);
  }
  return input;
}

// Writes the fields in the order DecodePayload reads them; the lists carry their counts, while the
// content digest has a fixed size and needs none.
std::vector<std::uint8_t> EncodePayload(const Replay& replay) {
  Writer out;
  out.U64(replay.seed);
  out.SignedVarint(replay.song);
  out.Text(replay.songFile);
  out.Bytes(replay.content);
  out.Text(replay.player);
  out.U8(replay.declinesRevive ? kDeclinesRevive : 0);
  out.U64(static_cast<std::uint64_t>(replay.recordedAt));
  out.U32(replay.score);

  out.Varint(replay.court.size());
  for (const float v : replay.court) out.F32(v);

  out.F64(replay.tape.fixedPhase);
  out.Varint(replay.tape.held.keys.size());
  for (const engine::Key key : replay.tape.held.keys) out.U8(static_cast<std::uint8_t>(key));
  out.U8(replay.tape.held.pointer ? 1 : 0);
  out.F32(replay.tape.held.pointerPosition.x);
  out.F32(replay.tape.held.pointerPosition.y);
  out.Varint(replay.tape.frames.size());
  double length = 0;
  for (size_t i = 0; i < replay.tape.frames.size(); ++i) {
    const engine::TapeFrame& frame = replay.tape.frames[i];
    // A length is written only when it differs from the frame before. For lengths 0.016, 0.016,
    // 0.033 the first and third frames take 8 extra bytes and the second, if it has no events, is
    // its flag byte alone. The first frame always writes one, because the reader has nothing to
    // carry over.
    const bool newLength = i == 0 || frame.realSeconds != length;
    const bool hasInput = !frame.input.Empty();
    out.U8(static_cast<std::uint8_t>((newLength ? kNewLength : 0) | (hasInput ? kHasInput : 0) |
                                     (frame.applicationPaused ? kPaused : 0)));
    if (newLength) out.F64(frame.realSeconds);
    if (hasInput) WriteInput(out, frame.input);
    length = frame.realSeconds;
  }

  out.Varint(replay.songClock.size());
  for (const float v : replay.songClock) out.F32(v);
  return std::move(out.Out());
}

void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
  return v;
}

}  // namespace

std::vector<std::uint8_t> ReplayFile::Seal(std::span<const std::uint8_t> payload, std::uint32_t version) {
  std::vector<std::uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
  PutU32(bytes, version);
  PutU32(bytes, static_cast<std::uint32_t>(payload.size()));
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  // The digest is taken before it is appended, so it covers the magic, version, size and payload
  // but not itself.
  const engine::Sha256Digest digest = engine::Sha256(bytes);
  bytes.insert(bytes.end(), digest.begin(), digest.end());
  return bytes;
}

std::vector<std::uint8_t> ReplayFile::Encode(const Replay& replay) { return Seal(EncodePayload(replay)); }

ReplayFile::Decoded ReplayFile::Decode(std::span<const std::uint8_t> bytes) {
  // The size is tested first, so the comparison never reads past a shorter input.
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return {.error = "is not a replay file"};
  }
  if (bytes.size() < kHeaderSize) {
    return {.error = engine::Concat("is cut short (", bytes.size(), " bytes, not even its header)")};
  }
  // The version is judged before the size and checksum, so a file of another version is named as
  // such and not called damaged.
  const std::uint32_t version = GetU32(bytes, 4);
  if (version != kVersion) {
    return {.error = engine::Concat("is a version ", version, " replay; this game plays version ", kVersion,
                                    " replays")};
  }
  // Added up in 64 bits, since a size field near the 32-bit limit would otherwise wrap to a small
  // number where size_t is 32 bits. A payload of 100 bytes gives 12 + 100 + 32 = 144.
  const std::uint64_t whole = kHeaderSize + std::uint64_t{GetU32(bytes, 8)} + kDigestSize;
  if (bytes.size() < whole) return {.error = engine::Concat("is cut short (", bytes.size(), " of ", whole, " bytes)")};
  if (bytes.size() > whole) {
    return {.error = engine::Concat("is damaged (", bytes.size() - whole, " bytes after its end)")};
  }
  // The input is now known to be exactly this long, so the cast loses nothing and the digest lies
  // right behind the sealed part.
  const auto sealed = bytes.first(static_cast<size_t>(whole) - kDigestSize);
  const engine::Sha256Digest digest = engine::Sha256(sealed);
  if (std::memcmp(digest.data(), bytes.data() + sealed.size(), kDigestSize) != 0) {
    return {.error = "is damaged (its checksum does not match its contents)"};
  }
  return DecodePayload(sealed.subspan(kHeaderSize));
}

// Reads straight through without testing each field: the reader's first failure sticks, later
// reads give zeros, and the one test at the end decides whether the replay is handed out.
ReplayFile::Decoded ReplayFile::DecodePayload(std::span<const std::uint8_t> payload) {
  Reader in(payload);
  Replay replay;
  replay.seed = in.U64();
  const std::int64_t song = in.SignedVarint();
  // Tested before the narrowing to int; -1, the value of a replay with no song set, is refused
  // too.
  if (song < 0 || song > 1000000) in.Fail("its song number is out of range");
  replay.song = static_cast<int>(song);
  replay.songFile = in.Text("song name");
  in.Bytes(replay.content);
  replay.player = in.Text("player");
  const std::uint8_t flags = in.U8();
  if (flags & ~kDeclinesRevive) in.Fail("it has flags this game does not know");
  replay.declinesRevive = (flags & kDeclinesRevive) != 0;
  replay.recordedAt = static_cast<std::int64_t>(in.U64());
  replay.score = in.U32();

  const std::size_t court = in.Count(4, "court values");
  for (std::size_t i = 0; i < court && !in.Failed(); ++i) replay.court.push_back(in.F32("a court value"));

  replay.tape.fixedPhase = in.F64("the step phase");
  const std::size_t held = in.Count(1, "held keys");
  for (std::size_t i = 0; i < held && !in.Failed(); ++i) {
    const std::uint8_t code = in.U8();
    if (code >= static_cast<std::uint8_t>(engine::Key::Count)) in.Fail("it holds an unknown key");
    replay.tape.held.keys.push_back(static_cast<engine::Key>(code));
  }
  const std::uint8_t pointerHeld = in.U8();
  if (pointerHeld > 1) in.Fail("its held pointer is unreadable");
  replay.tape.held.pointer = pointerHeld == 1;
  replay.tape.held.pointerPosition.x = in.F32("the held pointer");
  replay.tape.held.pointerPosition.y = in.F32("the held pointer");
  // A frame may be a single flag byte, so the count can be as large as the bytes left.
  const std::size_t frames = in.Count(1, "frames");
  double length = 0;
  for (std::size_t i = 0; i < frames && !in.Failed(); ++i) {
    const std::uint8_t frameFlags = in.U8();
    if (frameFlags & ~(kNewLength | kHasInput | kPaused)) in.Fail("a frame has flags this game does not know");
    if (i == 0 && !(frameFlags & kNewLength)) in.Fail("its first frame has no length");
    if (frameFlags & kNewLength) length = in.F64("a frame length");
    // Also runs for a carried-over length, which has passed already. Zero and exactly 10 seconds
    // are allowed.
    if (length < 0 || length > kMaxFrameSeconds) in.Fail("a frame's length is out of range");
    engine::TapeFrame frame{.realSeconds = length, .applicationPaused = (frameFlags & kPaused) != 0};
    if (frameFlags & kHasInput) frame.input = ReadInput(in);
    replay.tape.frames.push_back(std::move(frame));
  }

  const std::size_t clock = in.Count(4, "song positions");
  // The count is bounded by the bytes left, 4 per value, so this reserves no more than the payload
  // itself could fill.
  replay.songClock.reserve(clock);
  for (std::size_t i = 0; i < clock && !in.Failed(); ++i) replay.songClock.push_back(in.F32("a song position"));

  // Leftover bytes mean the fields were not read as they were written, even if each value looked
  // valid.
  if (!in.Failed() && in.Left() > 0) in.Fail(engine::Concat(in.Left(), " bytes follow its end"));
  if (in.Failed()) return {.error = "is damaged (" + in.Error() + ")"};
  return {.replay = std::move(replay)};
}

ReplayFile::Decoded ReplayFile::Load(const std::filesystem::path& path) {
  engine::FileBytes file = engine::ReadFileBytes(path);
  if (!file) return {.error = "cannot be read (" + file.error + ")"};
  return Decode(file.bytes);
}

std::string ReplayFile::Save(const std::filesystem::path& path, const Replay& replay) {
  // The result is ignored because a folder that could not be made shows up as a failed write
  // below.
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  const engine::FileResult written = engine::WriteFileAtomic(path, Encode(replay));
  return written ? std::string() : written.error;
}
