#pragma once
// NoteData as JSON objects with the record's field names, for logs, tools and golden files.
#include <nlohmann/json.hpp>
#include <vector>

#include "content/data/NoteData.h"

namespace Orbrook::Data {

void to_json(nlohmann::ordered_json& json, const NoteData& note);
void from_json(const nlohmann::ordered_json& json, NoteData& note);
[[nodiscard]] nlohmann::ordered_json NotesToJson(const std::vector<NoteData>& notes);

}  // namespace Orbrook::Data
