/*
 * Writes beat-map notes as JSON in two ways and reads them back in one. to_json builds an object
 * that NotesToJson collects into an array, while NotesToJsonText appends the same fields straight
 * to a string. Both pass floats through Shortest, so the two outputs agree only while field names,
 * their order and the number formatting are changed together.
 */
#include "content/data/NoteDataJson.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Orbrook::Data {
namespace {

// The double nearest the float's shortest decimal form, so 0.1f is written as 0.1 and reads
// back as the same float.
double Shortest(float value) {
  std::array<char, 32> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  double shortest = value;
  // Parsing the float's own digits drops the widening noise: 0.1f converted directly to double
  // would print as 0.10000000149011612.
  std::from_chars(text.data(), written.ptr, shortest);
  return shortest;
}

template <class Number>
void AppendInteger(std::string& out, Number value) {
  // Sixteen characters hold any 32-bit integer, the longest being -2147483648 with 11; a 64-bit
  // type would need more room.
  std::array<char, 16> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), static_cast<size_t>(written.ptr - text.data()));
}

// As dump() writes a number: the library's own shortest form ("1.0", "0.001", "1e-05"), and
// null for what is not finite.
void AppendReal(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  std::array<char, 64> text{};
  const char* end = nlohmann::detail::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), static_cast<size_t>(end - text.data()));
}

}  // namespace

void to_json(nlohmann::ordered_json& json, const NoteData& note) {
  json = nlohmann::ordered_json{{"timeAppear", Shortest(note.timeAppear)}, {"nodeID", note.nodeID},
                                {"duration", Shortest(note.duration)},     {"stringIndex", note.stringIndex},
                                {"noteOrder", note.noteOrder},   {"type", static_cast<std::int32_t>(note.type)},
                                {"isSlash", note.isSlash},       {"isShake", note.isShake},
                                {"numberNoteID", note.numberNoteID}};
}

void from_json(const nlohmann::ordered_json& json, NoteData& note) {
  note = NoteData{};
  // value() gives the default for a missing key, but throws when the key holds an incompatible
  // type or `json` is not an object.
  note.timeAppear = json.value("timeAppear", 0.0f);
  note.nodeID = json.value("nodeID", 0);
  note.duration = json.value("duration", 0.0f);
  note.stringIndex = json.value("stringIndex", 0);
  note.noteOrder = json.value("noteOrder", 0);
  note.type = static_cast<NoteDataType>(json.value("type", 0));
  note.isSlash = json.value("isSlash", false);
  note.isShake = json.value("isShake", false);
  note.numberNoteID = json.value("numberNoteID", 0);
}

nlohmann::ordered_json NotesToJson(const std::vector<NoteData>& notes) {
  // Starting from an explicit array makes an empty list dump as [] instead of null.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const NoteData& note : notes) list.push_back(note);
  return list;
}

std::string NotesToJsonText(const std::vector<NoteData>& notes) {
  std::string out;
  // Two brackets and a rough 160 characters per note; longer notes merely make the string grow.
  out.reserve(2 + notes.size() * 160);
  out += '[';
  for (const NoteData& note : notes) {
    // The comma goes before each note except the first, recognised by its address, so none trails
    // the last.
    if (&note != notes.data()) out += ',';
    out += "{\"timeAppear\":";
    AppendReal(out, Shortest(note.timeAppear));
    out += ",\"nodeID\":";
    AppendInteger(out, note.nodeID);
    out += ",\"duration\":";
    AppendReal(out, Shortest(note.duration));
    out += ",\"stringIndex\":";
    AppendInteger(out, note.stringIndex);
    out += ",\"noteOrder\":";
    AppendInteger(out, note.noteOrder);
    out += ",\"type\":";
    AppendInteger(out, static_cast<std::int32_t>(note.type));
    out += note.isSlash ? ",\"isSlash\":true" : ",\"isSlash\":false";
    out += note.isShake ? ",\"isShake\":true" : ",\"isShake\":false";
    out += ",\"numberNoteID\":";
    AppendInteger(out, note.numberNoteID);
    out += '}';
  }
  out += ']';
  return out;
}

}  // namespace Orbrook::Data
