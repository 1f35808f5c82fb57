#pragma once
// NoteData as JSON objects with the record's field names, for logs, tools and golden files.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/data/NoteData.h"

namespace Orbrook::Data {

void to_json(nlohmann::ordered_json& json, const NoteData& note);
void from_json(const nlohmann::ordered_json& json, NoteData& note);
[[nodiscard]] nlohmann::ordered_json NotesToJson(const std::vector<NoteData>& notes);
// The same as NotesToJson(notes).dump(), written straight to text: a song's list is thousands
// of notes, and building the JSON objects first took far longer than loading the song.
[[nodiscard]] std::string NotesToJsonText(const std::vector<NoteData>& notes);

}  // namespace Orbrook::Data
