/*
 * Turns a font name, pixel size and outline into an open TTF_Font and remembers the result of each
 * step in a map. The constructor reads the candidate files; Get then has FileFor pick the first
 * that exists, BytesOf load it, and opens a font over those bytes. SDL_RWFromConstMem copies
 * nothing, so an entry of bytes_ must stay unchanged while a font made from it is open.
 */
#include "engine/render/FontLibrary.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

const std::map<std::string, std::vector<std::string>>& BuiltIn() {
  static const std::map<std::string, std::vector<std::string>> fonts = {
      {"regular",
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/system/fonts/DroidSans.ttf"}},
      {"bold",
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf", "/system/fonts/DroidSans-Bold.ttf"}},
      {"mono",
       {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "/usr/share/fonts/TTF/DejaVuSansMono.ttf",
        "/usr/share/fonts/dejavu/DejaVuSansMono.ttf", "/system/fonts/DroidSansMono.ttf"}},
  };
  return fonts;
}

constexpr const char* kChoiceFile = "fonts.json";

}  // namespace

FontLibrary::FontLibrary() {
  const std::filesystem::path path = Paths::Assets() / kChoiceFile;
  std::ifstream in(path);
  if (!in) {
    Log::Warning("No font choice file at ", path.string(), "; using the system's DejaVu fonts");
    return;
  }
  // With exceptions turned off, malformed JSON gives a discarded value, which is not an object
  // either, so the check below catches both cases.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object()) {
    Log::Error("The font choice file ", path.string(), " is not a JSON object; using the system's DejaVu fonts");
    return;
  }
  for (const auto& [name, files] : json.items()) {
    if (!files.is_array()) {
      Log::Error("The font choice file ", path.string(), ": '", name, "' is not a list of files");
      continue;
    }
    for (const auto& file : files) {
      if (file.is_string()) candidates_[name].push_back(file.get<std::string>());
    }
  }
}

std::string FontLibrary::FileFor(const std::string& name) {
  if (const auto it = resolved_.find(name); it != resolved_.end()) return it->second;
  std::vector<std::string> files;
  if (const auto it = candidates_.find(name); it != candidates_.end()) files = it->second;
  // The built-in files go after the chosen ones, so a name whose listed files are all missing
  // still gets a system font.
  if (const auto it = BuiltIn().find(name); it != BuiltIn().end()) files.insert(files.end(), it->second.begin(), it->second.end());
  std::string found;
  for (const std::string& file : files) {
    const std::filesystem::path candidate = Paths::Assets() / file;  // an absolute file stays as it is
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) {
      found = candidate.string();
      break;
    }
  }
  if (found.empty()) Log::Error("No file found for the font '", name, "'; its text is not drawn");
  // An empty result is kept too: a missing font is searched for and logged once, and a file added
  // later is not noticed.
  resolved_[name] = found;
  return found;
}

const std::vector<char>& FontLibrary::BytesOf(const std::string& file) {
  if (const auto it = bytes_.find(file); it != bytes_.end()) return it->second;
  std::vector<char> bytes;
  std::ifstream in(file, std::ios::binary);
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Get opens nothing when the bytes are empty, so this supplies the reason that its log line
  // reads back through TTF_GetError.
  if (bytes.empty()) TTF_SetError("could not read it");
  return bytes_.emplace(file, std::move(bytes)).first->second;
}

TTF_Font* FontLibrary::Get(const std::string& name, int pixelSize, int outline) {
  const auto key = std::make_tuple(name, pixelSize, outline);
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  const std::string file = FileFor(name);
  if (file.empty()) return nullptr;
  // Each size is a font of its own: opened from the file's bytes, read once, rather than
  // from the disk again while a frame waits.
  const std::vector<char>& bytes = BytesOf(file);
  // The 1 hands the SDL_RWops to SDL_ttf, which closes it along with the font.
  FontHandle font(bytes.empty() ? nullptr
                                : TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize));
  if (!font) {
    // A failed open is not stored in fonts_, so later calls try again; reported_ goes by name
    // alone, which keeps the log to one line whatever sizes are asked for.
    if (!reported_[name]) Log::Error("Could not open the font '", file, "': ", TTF_GetError());
    reported_[name] = true;
    return nullptr;
  }
  TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(font.get(), outline);
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

}  // namespace engine
