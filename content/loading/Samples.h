#pragma once
// Loads one song's beat map: fetches "<assets>/<file stem>.bin" through the engine's URL
// request, decrypts it and generates the Easy notes (the difficulty the game plays). The game's
// load routine polls the two flags once per frame:
//
//   Samples::Instance()->Load(stem);
//   co_await engine::WaitWhile{[] { return Samples::isLoading; }};
//   if (Samples::isSucess) spawner.StartGame(Samples::Instance()->res);
//
// `res` is replaced only by a successful load; after a failure it still holds the previous
// song's notes, so look at isSucess, not at res. Every failure (missing file, bad content)
// ends the load with both flags false and an error log line; nothing throws.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/data/NoteData.h"
#include "engine/routine/Routine.h"
#include "framework/MySingletonMono.h"

class Samples : public MySingletonMono<Samples> {
 public:
  static inline bool isLoading = false;  // from the start of a load until it has ended
  static inline bool isSucess = false;   // the last load delivered its notes

  std::vector<Orbrook::Data::NoteData> res;

  // Starts loading the content of the song with this file stem; returns at once.
  void Load(const std::string& fileName);
  // The same load from a content file elsewhere (a song the player imported); `fileName`
  // names it in the log.
  void LoadFrom(const std::string& url, const std::string& fileName);
  // Fetches `url` and calls `callback` once with the bytes (empty when the fetch failed).
  engine::Routine LoadFileForAndroid(std::string url, std::function<void(std::vector<std::uint8_t>)> callback);
  // Decrypts and generates from bytes already in memory; sets the flags and res.
  void LoadContent(std::span<const std::uint8_t> data);
  // The whole file, or nothing for an empty path, a missing or an unreadable file.
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> LoadFile(const std::string& filePath);

 protected:
  // Registers the instance, then derives the content key while the scene is being built.
  void Awake() override;
};
