/*
 * Parses a JSON list of ad creatives. Faults in the document's outer structure refuse all of it,
 * while a bad entry is only skipped and its reason recorded. ParseAdInventory hands each entry to
 * ReadCreative, whose helpers signal failure with an empty optional and put the reason in `why`.
 * Picture and audio paths must pass IsServerPath before they are accepted.
 */
#include "platform/ads/AdInventory.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform::ads {
namespace {

using nlohmann::json;

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A string member, or `fallback` when absent; empty optional when present but no string.
std::optional<std::string> Text(const json& object, const char* name, std::string fallback, std::string& why) {
  const auto it = object.find(name);
  if (it == object.end()) return fallback;
  if (!it->is_string()) {
    why = engine::Concat("'", name, "' is not a text");
    return std::nullopt;
  }
  std::string value = it->get<std::string>();
  if (value.size() > kMaxTextLength) {
    why = engine::Concat("'", name, "' is longer than ", kMaxTextLength, " bytes");
    return std::nullopt;
  }
  return value;
}

// Unlike Text, this treats an absent member as an error, so a caller with an optional number
// checks for its presence first.
std::optional<double> Seconds(const json& object, const char* name, double low, std::string& why) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number()) {
    why = engine::Concat("'", name, "' is not a number");
    return std::nullopt;
  }
  const double value = it->get<double>();
  // The negated range test also refuses NaN, which fails every comparison.
  if (!(value >= low && value <= kMaxAdSeconds)) {
    why = engine::Concat("'", name, "' is outside ", low, " to ", kMaxAdSeconds, " s");
    return std::nullopt;
  }
  return value;
}

std::optional<CreativeKind> KindOf(const std::string& name) {
  if (name == "interstitial") return CreativeKind::Interstitial;
  if (name == "rewarded") return CreativeKind::Rewarded;
  if (name == "banner") return CreativeKind::Banner;
  return std::nullopt;
}

std::optional<AdCreative> ReadCreative(const json& entry, std::string& why) {
  if (!entry.is_object()) {
    why = "not an object";
    return std::nullopt;
  }
  AdCreative creative;
  auto id = Text(entry, "id", "", why);
  if (!id) return std::nullopt;
  // An absent id arrives as the empty fallback, so this catches both a missing and an empty one.
  if (id->empty()) {
    why = "no id";
    return std::nullopt;
  }
  creative.id = *id;
  auto kindName = Text(entry, "kind", "", why);
  if (!kindName) return std::nullopt;
  const auto kind = KindOf(*kindName);
  if (!kind) {
    why = engine::Concat("'", *kindName, "' is no kind of ad");
    return std::nullopt;
  }
  creative.kind = *kind;
  // Each read runs only if the one before succeeded, so `why` keeps the first reason and testing
  // `picture` covers all three.
  auto title = Text(entry, "title", "", why);
  auto text = title ? Text(entry, "text", "", why) : std::nullopt;
  auto picture = text ? Text(entry, "picture", "", why) : std::nullopt;
  if (!picture) return std::nullopt;
  creative.title = *title;
  creative.text = *text;
  // Title and text may be absent, but a picture may not: its empty fallback fails IsServerPath.
  // The suffix test is case-sensitive, so "a.PNG" is refused.
  if (!IsServerPath(*picture) || !(EndsWith(*picture, ".svg") || EndsWith(*picture, ".png"))) {
    why = engine::Concat("the picture '", *picture, "' is no SVG or PNG path on the server");
    return std::nullopt;
  }
  creative.picture = *picture;
  // Audio is optional, but once present it must be complete; even an explicit null is refused, and
  // the whole creative with it.
  if (const auto audio = entry.find("audio"); audio != entry.end()) {
    if (!audio->is_object()) {
      why = "'audio' is not an object";
      return std::nullopt;
    }
    auto file = Text(*audio, "file", "", why);
    if (!file) return std::nullopt;
    if (!IsServerPath(*file) || !EndsWith(*file, ".mp3")) {
      why = engine::Concat("the audio '", *file, "' is no MP3 path on the server");
      return std::nullopt;
    }
    const auto start = Seconds(*audio, "start", 0, why);
    if (!start) return std::nullopt;
    const auto length = Seconds(*audio, "length", 1, why);
    if (!length) return std::nullopt;
    creative.audio = AdAudio{.file = *file, .start = *start, .length = *length};
  }
  // A stated duration wins over the audio's length. With no duration and a 12.5 s audio length the
  // ad gets 12.5; with neither, AdCreative's own default stands.
  if (entry.contains("duration")) {
    const auto duration = Seconds(entry, "duration", 1, why);
    if (!duration) return std::nullopt;
    creative.duration = *duration;
  } else if (creative.audio) {
    creative.duration = creative.audio->length;
  }
  return creative;
}

}  // namespace

// The pointers refer to elements of `creatives`, so they hold only while the inventory lives and
// that vector is not changed.
std::vector<const AdCreative*> AdInventory::OfKind(CreativeKind kind) const {
  std::vector<const AdCreative*> found;
  for (const AdCreative& creative : creatives) {
    if (creative.kind == kind) found.push_back(&creative);
  }
  return found;
}

// Accepts plain relative paths such as "ads/cat.svg". A leading slash, a colon, a query, a
// fragment or a backslash is refused, and so is '%', because an encoded ".." would otherwise get
// past the segment test.
bool IsServerPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos || path.find('?') != std::string_view::npos ||
      path.find('#') != std::string_view::npos || path.find('%') != std::string_view::npos) {
    return false;
  }
  size_t begin = 0;
  // The bound is inclusive so that "ads/" gets one more round with begin at 4, where the empty
  // last segment is refused.
  while (begin <= path.size()) {
    const size_t slash = path.find('/', begin);
    const std::string_view segment = path.substr(begin, slash == std::string_view::npos ? slash : slash - begin);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (const char c : segment) {
      // The cast keeps UTF-8 bytes from 0x80 up from counting as negative where char is signed;
      // they are allowed, while spaces and control characters are not.
      if (static_cast<unsigned char>(c) < 0x21 || c == '"' || c == '<' || c == '>') return false;
    }
    if (slash == std::string_view::npos) break;
    begin = slash + 1;
  }
  return true;
}

// Mirrors KindOf, so a new kind needs its name in both.
const char* KindName(CreativeKind kind) {
  switch (kind) {
    case CreativeKind::Interstitial:
      return "interstitial";
    case CreativeKind::Rewarded:
      return "rewarded";
    case CreativeKind::Banner:
      return "banner";
  }
  return "";
}

std::optional<AdInventory> ParseAdInventory(std::string_view text, std::string& error) {
  // The final false turns parse exceptions off; malformed text yields a discarded value instead.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    error = "the inventory is not a JSON object";
    return std::nullopt;
  }
  const auto list = document.find("creatives");
  if (list == document.end() || !list->is_array()) {
    error = "the inventory has no list of creatives";
    return std::nullopt;
  }
  if (list->size() > kMaxCreatives) {
    error = engine::Concat("the inventory lists more than ", kMaxCreatives, " creatives");
    return std::nullopt;
  }
  AdInventory inventory;
  // The index in a skip message is the entry's position in the received list, as in "creative 2:
  // no id". An empty list is a valid, empty inventory.
  for (size_t i = 0; i < list->size(); ++i) {
    std::string why;
    if (auto creative = ReadCreative((*list)[i], why)) {
      inventory.creatives.push_back(std::move(*creative));
    } else {
      inventory.skipped.push_back(engine::Concat("creative ", i, ": ", why));
    }
  }
  return inventory;
}

}  // namespace platform::ads
