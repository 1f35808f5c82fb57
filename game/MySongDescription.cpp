/*
 * Turns a song's description text into a MySong and back. Parse stops at the first check that
 * fails and leaves its reason in `error`: first the JSON and its format number, then the texts,
 * then the shape of id, kind and hash, and last the numbers. Write passes the free texts through
 * CleanText, which keeps them within the byte limit Parse enforces and to bytes the JSON writer
 * accepts.
 */
#include "game/MySongDescription.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Accepts lower case only, so "ab" passes and "AB" fails.
bool IsHex(std::string_view s, size_t length) {
  if (s.size() != length) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A text field: a string within kMaxText bytes (valid UTF-8 is the JSON reader's check).
bool ReadText(const Json& json, const char* key, std::string& out, bool required, std::string& error) {
  const auto it = json.find(key);
  if (it == json.end()) {
    if (required) error = std::string("it has no ") + key;
    // A missing optional field is accepted and leaves `out` as it was.
    return !required;
  }
  if (!it->is_string() || it->get_ref<const std::string&>().size() > MySongDescription::kMaxText) {
    error = std::string("its ") + key + " is not a short text";
    return false;
  }
  out = it->get<std::string>();
  if (required && out.empty()) {
    error = std::string("its ") + key + " is empty";
    return false;
  }
  return true;
}

bool ReadNumber(const Json& json, const char* key, double low, double high, double& out, std::string& error) {
  const auto it = json.find(key);
  // Both bounds are themselves allowed, and `out` is written only on success.
  if (it == json.end() || !it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low ||
      it->get<double>() > high) {
    error = std::string("its ") + key + " is missing or out of range";
    return false;
  }
  out = it->get<double>();
  return true;
}

}  // namespace

bool MySongDescription::IsId(std::string_view id) { return IsHex(id, 16); }

std::string MySongDescription::CleanText(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Compared as unsigned: where char is signed, the bytes of a multi-byte UTF-8 character are
    // negative and would be dropped as control characters.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  }
  if (out.size() > kMaxText) {
    // out[cut] is the first byte to go. If it continues a character, the cut moves back to that
    // character's first byte: with a four-byte character at bytes 198 to 201, cut goes from 200 to
    // 198 and the whole character is dropped.
    size_t cut = kMaxText;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    out.resize(cut);
  }
  // Bytes that are not UTF-8 would make the description unreadable: keep it to what parses.
  const Json probe = out;
  // dump() throws on invalid UTF-8. Then only the ASCII bytes are kept, so valid accented letters
  // in the same text go too.
  try {
    (void)probe.dump();
  } catch (const Json::exception&) {
    std::string ascii;
    for (char c : out) {
      if (static_cast<unsigned char>(c) < 0x80) ascii += c;
    }
    out = ascii;
  }
  return out;
}

std::optional<MySong> MySongDescription::Parse(std::string_view text, std::string& error) {
  // With exceptions turned off, broken text gives a discarded value instead of a throw.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "it is not a JSON object";
    return std::nullopt;
  }
  const auto format = json.find("format");
  if (format == json.end() || !format->is_number_integer() || format->get<int>() != kFormat) {
    error = "it is not of format 1";
    return std::nullopt;
  }
  MySong song;
  if (!ReadText(json, "id", song.id, true, error) || !ReadText(json, "title", song.title, true, error) ||
      !ReadText(json, "artist", song.artist, false, error) || !ReadText(json, "source", song.sourceName, false, error) ||
      !ReadText(json, "kind", song.kind, true, error) ||
      !ReadText(json, "contentSha256", song.contentSha256, true, error)) {
    return std::nullopt;
  }
  if (!IsId(song.id)) {
    error = "its id is not 16 hex digits";
    return std::nullopt;
  }
  if (song.kind != "midi" && song.kind != "audio") {
    error = "its kind is neither midi nor audio";
    return std::nullopt;
  }
  if (!IsHex(song.contentSha256, 64)) {
    error = "its contentSha256 is not a SHA-256";
    return std::nullopt;
  }
  // Read as doubles and converted after the range check, so the casts cannot overflow: 1e6 fits an
  // int, while 1e11 needs the 64-bit `added`.
  double easyNotes = 0, added = 0;
  if (!ReadNumber(json, "seconds", 0, 24 * 3600, song.seconds, error) || !ReadNumber(json, "bpm", 0, 1000, song.bpm, error) ||
      !ReadNumber(json, "easyNotes", 0, 1e6, easyNotes, error) || !ReadNumber(json, "added", 0, 1e11, added, error)) {
    return std::nullopt;
  }
  song.easyNotes = static_cast<int>(easyNotes);
  song.added = static_cast<std::int64_t>(added);
  return song;
}

std::string MySongDescription::Write(const MySong& song) {
  // The folder is not written; MySongs sets it from where the song is found. ordered_json keeps
  // the fields in this order.
  const Json json{{"format", kFormat},
                  {"id", song.id},
                  {"title", CleanText(song.title)},
                  {"artist", CleanText(song.artist)},
                  {"source", CleanText(song.sourceName)},
                  {"kind", song.kind},
                  {"seconds", song.seconds},
                  {"bpm", song.bpm},
                  {"easyNotes", song.easyNotes},
                  {"added", song.added},
                  {"contentSha256", song.contentSha256}};
  return json.dump(2) + "\n";
}
